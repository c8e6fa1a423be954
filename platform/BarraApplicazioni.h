#pragma once

class QColor;
class QWidget;

namespace numerella {

// Asks the window manager to keep a window that is not shown yet out of the task bar (and the pager).
// On X11 this is the _NET_WM_STATE_SKIP_TASKBAR state; elsewhere, or without X11, nothing happens.
void tieniFuoriDallaBarra(QWidget* finestra);

// Has the X server fill a window that is not shown yet with a plain colour, so that the program neither
// paints it nor keeps an image of it in memory (a full-screen window's image is megabytes). True when the
// server paints it: the caller then paints nothing, the window and its children draw no background, and
// Qt paints it on screen. False without X11: the window paints itself as usual.
bool dipintaDalServer(QWidget* finestra, const QColor& colore);

} // namespace numerella
