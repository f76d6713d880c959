"""Watches X windows from outside, the same way for any program under one X
server (ctypes on libX11, libXdamage and libXtst; nothing to install): find a
program's top window, count the pictures it puts on screen (damage events),
and hold a key down in it."""
import ctypes
import ctypes.util
import subprocess
import struct
import threading
import time
import zlib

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
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
_damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                           ctypes.c_ulong, ctypes.c_int]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XFree.argtypes = [ctypes.c_void_p]

XK_UP = 0xFF52
_ZPIXMAP = 2


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel data.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def screenshot(window, path, width, height):
    """Writes what the window shows now as a PNG (24-bit TrueColor screens)."""
    dpy = _x11.XOpenDisplay(None)
    try:
        img = _x11.XGetImage(dpy, window, 0, 0, width, height, 0xFFFFFFFF, _ZPIXMAP)
        if not img:
            raise RuntimeError("XGetImage failed")
        im = _XImage.from_address(img)
        if im.bits_per_pixel != 32:
            raise RuntimeError(f"{im.bits_per_pixel} bits a pixel")
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        rows = bytearray()
        for y in range(im.height):
            row = raw[y * im.bytes_per_line:y * im.bytes_per_line + im.width * 4]
            rgb = bytearray(im.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]  # BGRX
            rows += b"\0" + rgb
        _x11.XFree(ctypes.c_void_p(im.data))
        _x11.XFree(ctypes.c_void_p(img))
    finally:
        _x11.XCloseDisplay(dpy)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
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


_SUBSTRUCTURE_NOTIFY = 1 << 19
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
# A window can be gone before its creation is read (programs make and drop
# small probe windows): watching it is then an X error, which Xlib's own
# handler answers by ending the process.
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)
_CREATE_NOTIFY, _CONFIGURE_NOTIFY = 16, 22


def first_picture_ms(start, width, height, timeout=30.0):
    """Starts a program (`start()` returns its process) and times, from just
    before the start, the first picture on a top window of that size. The
    damage watch is set on each top window as the X server creates it, before
    it is mapped or sized (some programs make it small and size it after), so
    no early picture is missed. Returns (process, ms or None)."""
    dpy = _x11.XOpenDisplay(None)
    ev, err = ctypes.c_int(), ctypes.c_int()
    if not dpy or not _damage.XDamageQueryExtension(dpy, ctypes.byref(ev), ctypes.byref(err)):
        raise RuntimeError("no X Damage extension")
    _x11.XSelectInput(dpy, _x11.XDefaultRootWindow(dpy), _SUBSTRUCTURE_NOTIFY)
    _x11.XSync(dpy, 0)
    before = _x11.XSetErrorHandler(ctypes.cast(_ignore_errors, ctypes.c_void_p))
    event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
    t0 = time.monotonic()
    p = start()
    shown, size = None, {}
    while shown is None and time.monotonic() - t0 < timeout:
        if _x11.XPending(dpy) == 0:
            time.sleep(0.0002)
            continue
        _x11.XNextEvent(dpy, event)
        kind = struct.unpack_from("i", event.raw, 0)[0]
        if kind in (_CREATE_NOTIFY, _CONFIGURE_NOTIFY):
            # Both events: the window at 40; width and height at 56 and 60.
            window = struct.unpack_from("Q", event.raw, 40)[0]
            if window not in size:
                _damage.XDamageCreate(dpy, window, _REPORT_NON_EMPTY)
                _x11.XFlush(dpy)
            size[window] = struct.unpack_from("ii", event.raw, 56)
        elif kind == ev.value:
            # XDamageNotifyEvent: the drawable at 32.
            if size.get(struct.unpack_from("Q", event.raw, 32)[0]) == (width, height):
                shown = (time.monotonic() - t0) * 1000
    # Closing the connection frees the watches (those on windows already gone
    # went with them, and destroying those would be an X error).
    _x11.XSync(dpy, 0)
    _x11.XSetErrorHandler(before)
    _x11.XCloseDisplay(dpy)
    return p, shown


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


_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XK_RETURN = 0xFF0D


def click(x, y):
    """A left click at that point of the screen, through XTEST."""
    dpy = _x11.XOpenDisplay(None)
    _xtst.XTestFakeMotionEvent(dpy, -1, x, y, 0)
    _xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
    _xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
    _x11.XFlush(dpy)
    _x11.XCloseDisplay(dpy)


def type_keys(window, keysyms, gap=0.1):
    """Each key pressed and let go in turn in that window, given the keyboard
    focus first (Latin letters are their own keysyms)."""
    dpy = _x11.XOpenDisplay(None)
    _x11.XSetInputFocus(dpy, window, 1, 0)  # RevertToPointerRoot, CurrentTime
    for k in keysyms:
        code = _x11.XKeysymToKeycode(dpy, k)
        _xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
        _xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
        _x11.XFlush(dpy)
        time.sleep(gap)
    _x11.XCloseDisplay(dpy)
