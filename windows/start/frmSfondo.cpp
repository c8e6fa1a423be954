#include "windows/start/frmSfondo.h"

#include "windows/start/FrmInizio.h"

#include "platform/Aspetto.h"
#include "platform/BarraApplicazioni.h"
#include "platform/GestoreFinestre.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

namespace numerella {

frmSfondo::frmSfondo(Servizi& servizi) : Finestra(servizi, kNome)
{
    // No border and no title bar. On Windows a tool window stays out of the task bar; elsewhere some window
    // managers keep tool windows above the others, which would hide the start window, so there it stays a
    // plain window and asks the window manager to leave it out of the task bar.
#ifdef Q_OS_WIN
    setWindowFlags(Qt::Window | Qt::Tool | Qt::FramelessWindowHint);
#else
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
#endif
    setWindowTitle(QStringLiteral("NUMERELLA.1"));
    setAccessibleName(QStringLiteral("Sfondo"));
    impostaCentrata(false);
    // The surface follows the window's size instead of fixing it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    area()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    coloraSfondo(this, rgb(192, 255, 192));
}

void frmSfondo::Form_Load()
{
    if (QScreen* schermo = QGuiApplication::primaryScreen())
        setGeometry(schermo->availableGeometry());
    tieniFuoriDallaBarra(this);
    m_dalServer = dipintaDalServer(this, rgb(192, 255, 192));
    showMaximized();
    s.finestre.carica<FrmInizio>();
    s.finestre.mostra<FrmInizio>();
}

void frmSfondo::Form_Click()
{
    s.finestre.mostra<FrmInizio>();
}
void frmSfondo::Form_DblClick()
{
    s.finestre.mostra<FrmInizio>();
}

void frmSfondo::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() == Qt::LeftButton)
        Form_DblClick();
}

// Painted on screen by the X server, the window has no paint engine to offer: Qt asks, and gets none.
QPaintEngine* frmSfondo::paintEngine() const
{
    return m_dalServer ? nullptr : Finestra::paintEngine();
}

} // namespace numerella
