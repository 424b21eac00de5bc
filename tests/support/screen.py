"""What a window shows, read off the test's X display: its brightness, and
its words through tesseract."""
import os
import tempfile

from PIL import Image, ImageGrab, ImageOps, ImageStat

from xsession import Failure, run, wait_for


def picture(window, grey=True, frame=False):
    """The window as it is on the screen, in shades of grey unless asked
    for its colours, and with the window manager's frame if asked.
    xwininfo gives where the window is on the screen; xdotool's position is
    off by the frame for a window that, like wine's, sits inside another."""
    info = dict(line.strip().split(":", 1) for line in run(["xwininfo", "-id", window]).splitlines()
                if line.strip().startswith(("Absolute", "Width:", "Height:")))
    left, top = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    right, bottom = left + int(info["Width"]), top + int(info["Height"])
    if frame:
        extents = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check=False).partition("=")[2]
        if extents.strip():
            frame_left, frame_right, frame_top, frame_bottom = (int(n) for n in extents.split(","))
            left, top, right, bottom = left - frame_left, top - frame_top, right + frame_right, bottom + frame_bottom
    shot = ImageGrab.grab(bbox=(left, top, right, bottom), xdisplay=os.environ["DISPLAY"])
    return ImageOps.grayscale(shot) if grey else shot


def brightness(window):
    """The mean grey of the window, 0 (black) to 255 (white)."""
    return ImageStat.Stat(picture(window)).mean[0]


def read_window(window):
    """The texts tesseract reads off a window, one for each way of preparing
    the picture: small screen text reads best enlarged, and sometimes best as
    black on white alone. Light text on dark reads as dark on light."""
    grey = picture(window)
    if ImageStat.Stat(grey).mean[0] < 128:
        grey = ImageOps.invert(grey)
    readings = []
    for scale, threshold in ((3, None), (4, 150), (4, None), (5, 180)):
        image = grey.resize((grey.width * scale, grey.height * scale), Image.LANCZOS)
        if threshold:
            image = image.point(lambda p: 255 if p > threshold else 0)
        with tempfile.NamedTemporaryFile(suffix=".png") as file:
            image.save(file.name)
            readings.append(" ".join(run(["tesseract", file.name, "stdout", "--psm", "6"]).split()))
    return readings


def wait_to_read(window, words, what):
    seen = []

    def reads():
        seen[:] = read_window(window)
        return any(all(word.lower() in reading.lower() for word in words) for reading in seen)
    try:
        wait_for(what, reads)
    except Failure:
        raise Failure(f"{what}: the screen reads {seen!r}") from None
