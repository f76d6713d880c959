"""Watches X windows from outside, the same way for any program under one X
server (ctypes on libX11, libXdamage and libXtst; nothing to install): find a
program's top window, count the pictures it puts on screen (damage events),
and hold a key down in it."""
import ctypes
import ctypes.util
import subprocess
import threading
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
_damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

XK_UP = 0xFF52
_REPORT_NON_EMPTY = 3


def top_window(class_name, size=None):
    """The id of a mapped top window of that WM_CLASS (and size "WxH"), or None."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if f'"{class_name}"' not in line or (size and f" {size}+" not in line):
            continue
        wid = int(line.split()[0], 16)
        state = subprocess.run(["xwininfo", "-id", hex(wid)], capture_output=True, text=True).stdout
        if "IsViewable" in state:
            return wid
    return None


def wait_for_window(class_name, size, timeout=30.0, poll=0.01):
    """Seconds until that window is mapped (polled), or None."""
    t0 = time.monotonic()
    while time.monotonic() - t0 < timeout:
        if top_window(class_name, size):
            return time.monotonic() - t0
        time.sleep(poll)
    return None


class PictureCounter:
    """Counts the times a window's contents change: one per frame a GL program
    shows, whatever it draws with (each swap puts the frame on the window)."""

    def __init__(self, window):
        self.count = 0
        self._stop = False
        self._dpy = _x11.XOpenDisplay(None)
        ev, err = ctypes.c_int(), ctypes.c_int()
        if not self._dpy or not _damage.XDamageQueryExtension(self._dpy, ctypes.byref(ev), ctypes.byref(err)):
            raise RuntimeError("no X Damage extension")
        self._notify = ev.value  # XDamageNotify is event 0 of the extension
        self._damage = _damage.XDamageCreate(self._dpy, window, _REPORT_NON_EMPTY)
        _x11.XSync(self._dpy, 0)
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        while not self._stop:
            if _x11.XPending(self._dpy) == 0:
                time.sleep(0.0005)
                continue
            _x11.XNextEvent(self._dpy, event)
            if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == self._notify:
                self.count += 1
                _damage.XDamageSubtract(self._dpy, self._damage, 0, 0)

    def close(self):
        self._stop = True
        self._thread.join()
        _damage.XDamageDestroy(self._dpy, self._damage)
        _x11.XCloseDisplay(self._dpy)


class HeldKey:
    """Holds a key down in a window through XTEST until released."""

    def __init__(self, window, keysym=XK_UP):
        self._dpy = _x11.XOpenDisplay(None)
        self._code = _x11.XKeysymToKeycode(self._dpy, keysym)
        _xtst.XTestFakeMotionEvent(self._dpy, -1, 200, 200, 0)
        _x11.XSetInputFocus(self._dpy, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        _xtst.XTestFakeKeyEvent(self._dpy, self._code, 1, 0)
        _x11.XFlush(self._dpy)

    def release(self):
        _xtst.XTestFakeKeyEvent(self._dpy, self._code, 0, 0)
        _x11.XFlush(self._dpy)
        _x11.XCloseDisplay(self._dpy)
