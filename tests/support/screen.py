"""What a window shows, read off the test's X display: its brightness, and
its words through tesseract."""
import os
import struct
import subprocess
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


def window_picture(window):
    """The window's own pixels, as the X server keeps them, where the screen
    cannot be read (a rootless XWayland): xwd's dump of it, a header of
    big-endian 32-bit words, its colour map, then the pixels of 24 or 32
    bits, in the byte order the header says."""
    dump = subprocess.run(["xwd", "-silent", "-id", window], stdin=subprocess.DEVNULL, capture_output=True,
                          check=True).stdout
    words = struct.unpack(">25I", dump[:100])
    header_size, width, height = words[0], words[4], words[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = words[7], words[11], words[12], words[19]
    if bits_per_pixel != 32:
        raise Failure(f"xwd gave {bits_per_pixel} bits a pixel")
    pixels = dump[header_size + 12 * colours:][:bytes_per_line * height]
    return Image.frombuffer("RGB", (width, height), pixels, "raw", "BGRX" if byte_order == 0 else "XRGB",
                            bytes_per_line, 1)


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
