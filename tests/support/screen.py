"""What a window shows, read off the test's X display: its brightness, and
its words through tesseract."""
import os
import tempfile

from PIL import Image, ImageGrab, ImageOps, ImageStat

from xsession import Failure, run, wait_for


def picture(window, grey=True):
    """The window as it is on the screen, in shades of grey unless asked
    for its colours."""
    geometry = run(["xdotool", "getwindowgeometry", "--shell", window])
    g = dict(line.split("=", 1) for line in geometry.split())
    left, top = int(g["X"]), int(g["Y"])
    box = (left, top, left + int(g["WIDTH"]), top + int(g["HEIGHT"]))
    shot = ImageGrab.grab(bbox=box, xdisplay=os.environ["DISPLAY"])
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
