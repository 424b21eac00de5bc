"""The user's story, as every desktop test tells it (X, Wayland, the
installed package): three pairs of numbers and their three verdicts, read
over AT-SPI as a screen reader reads them; a text that is not a number and
one too large, each reported in the error box and closed with OK, the
verdict kept; and Alt+F4, which ends the program with exit status 0.
    tell(process, window, application, separator, desktop=xsession, check_box=None, openbox=True)
Every wait has a deadline."""
import xsession
from accessibility import find, labels_with_text
from compare_window import close_error_box, close_with_alt_f4, error_box, type_numbers
from expected_texts import BIGGER, OVERFLOW, RESULT, SAME, SMALLER, in_box, not_a_number
from xsession import Failure, wait_for

# Each verdict unlike the one before, so that each is seen to come.
VERDICTS = (("3", "5", SMALLER), ("5", "3", BIGGER), ("3{0}5", "3{0}50", SAME))
# Texts the error box reports, each typed into Number 1 over what it holds,
# the keys that take the focus there, and the box's message for each.
ERRORS = ((("shift+Tab",), "3x", in_box(not_a_number("3x"))),
          (("Tab", "shift+Tab"), "1e999", in_box(OVERFLOW)))


def tell(process, window, application, separator, desktop=xsession, check_box=None, openbox=True):
    """From a window just opened, with the focus in Number 1. check_box, if
    given, is called with the box, its message over AT-SPI and the text
    typed, while the box is open."""
    panel = wait_for("the result line", lambda: find(application, lambda a: a.name == RESULT))
    for index, (first, second, verdict) in enumerate(VERDICTS):
        if index:
            desktop.key("shift+Tab")  # back to Number 1, which selects its text
        type_numbers(first.format(separator), second.format(separator), desktop=desktop)
        try:
            wait_for(f"the verdict for {first.format(separator)} and {second.format(separator)}",
                     lambda: panel.name == verdict)
        except Failure:
            raise Failure(f"the result line says {panel.name!r}, expected {verdict!r}") from None
        print("verdict read over AT-SPI:", panel.name)

    for keys, typed, expected in ERRORS:
        desktop.key(*keys)
        desktop.type_text(typed)
        desktop.key("Return")
        box = error_box(window, desktop=desktop)
        message = wait_for(f"the error box's {expected!r} over AT-SPI", lambda: labels_with_text(application, expected))
        print("error box read over AT-SPI:", message.name)
        if check_box:
            check_box(box, message, typed)
        close_error_box(box, desktop=desktop)
        wait_for("the window to have the focus again", lambda: desktop.active_window() == window)
        if panel.name != SAME:
            raise Failure(f"the result line changed after an error: {panel.name!r}")

    close_with_alt_f4(process, window, desktop=desktop, openbox=openbox)
