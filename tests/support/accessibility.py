"""The Compare window as a screen reader meets it over AT-SPI: the program
found on the accessibility bus, its parts found by role and name, and the
error box's structure. Needs the test's own session bus, with the AT-SPI
bus on it."""
import pyatspi
from gi.repository import GLib

from xsession import Failure, wait_for


def _toolkit(application):
    try:
        return application.get_toolkit_name()
    except RuntimeError:  # gone meanwhile
        return ""


def accessible_application(name):
    """The program's Qt entry on the bus. Where Qt loads the GTK platform
    theme, GTK registers the process a second time, with no window under
    it: that entry is passed over."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name and _toolkit(application) == "Qt":
            return application
    return None


def find(root, predicate):
    """Depth-first search of the accessible tree."""
    if root is None:
        return None
    if predicate(root):
        return root
    for index in range(root.childCount):
        found = find(root.getChildAtIndex(index), predicate)
        if found is not None:
            return found
    return None


def labels_with_text(root, text):
    return find(root, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name == text)


def check_box_structure(message, expected):
    """The box: an alert of a named icon, the message (a label that is also
    text) and OK, which alone has the focus."""
    text = message.queryText()
    if text.getText(0, -1) != expected:
        raise Failure(f"the message's text interface holds {text.getText(0, -1)[:80]!r}")
    alert = message.parent
    if alert.getRole() != pyatspi.ROLE_ALERT:
        raise Failure(f"the box's role: {alert.getRoleName()!r}")
    children = [alert.getChildAtIndex(i) for i in range(alert.childCount)]
    unnamed = [child.getRoleName() for child in children if not child.name]
    if unnamed:
        raise Failure(f"unnamed parts of the box: {unnamed}")
    focused = wait_for("OK alone to have the focus", lambda: (
        lambda found: found if [c.getRole() for c in found] == [pyatspi.ROLE_PUSH_BUTTON] else None)(
        [c for c in children if c.getState().contains(pyatspi.STATE_FOCUSED)]))
    if focused[0].name != "OK":
        raise Failure(f"the focused part of the box is {focused[0].name!r}")


class BoxTextInsertions:
    """The texts that AT-SPI's text-changed:insert events carry for the parts
    of an alert, as a screen reader hears them. Listens from its creation:
    made before the program starts, it is among the listeners Qt asks the
    registry for as it starts, so no event of the program's is missed."""

    def __init__(self):
        self.texts = []
        self.seen = 0  # how many texts the calls so far have waited for
        pyatspi.Registry.registerEventListener(self._heard, "object:text-changed:insert")

    def _heard(self, event):
        try:
            if event.source.parent.getRole() == pyatspi.ROLE_ALERT:
                self.texts.append(event.any_data)
        except RuntimeError:  # gone meanwhile
            pass

    def wait_for_more(self):
        """The texts so far, once one has come since the last call: events
        are taken from the bus as the main loop runs, here while waiting."""
        self.seen += 1
        seen = self.seen

        def heard():
            while GLib.MainContext.default().iteration(False):
                pass
            return list(self.texts) if len(self.texts) >= seen else None
        return wait_for("a text-changed:insert event from the error box", heard)

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self._heard, "object:text-changed:insert")
