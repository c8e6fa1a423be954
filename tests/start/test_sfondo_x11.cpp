// The background window on a real X server: it asks the window manager to keep it out of the task bar, and
// the server fills it with its colour, the program painting none of it.
#include "Ambiente.h"
#include "platform/AtomoX.h"
#include "platform/ServiziQt.h"
#include "windows/start/FrmInizio.h"
#include "windows/start/frmSfondo.h"

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace numerella;
using namespace numerella::prova;

namespace {

QList<xcb_atom_t> statiDellaFinestra(xcb_connection_t* c, xcb_window_t id)
{
    QList<xcb_atom_t> atomi;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atomoX(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto* dati = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t)); ++i)
            atomi.append(dati[i]);
    }
    std::free(r);
    return atomi;
}

// The colour of a pixel of a window, as the X server holds it (24-bit true colour, as the test's server).
QColor pixelDellaFinestra(xcb_connection_t* c, xcb_window_t id, int x, int y)
{
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, std::int16_t(x), std::int16_t(y), 1, 1, ~std::uint32_t(0)),
        nullptr);
    QColor colore;
    if (r && r->depth == 24 && xcb_get_image_data_length(r) >= 4) {
        std::uint32_t valore = 0;
        std::memcpy(&valore, xcb_get_image_data(r), sizeof valore);
        colore = QColor::fromRgb(QRgb(valore & 0xffffffu));
    }
    std::free(r);
    return colore;
}

} // namespace

class TestSfondoX11 : public QObject
{
    Q_OBJECT

    QNativeInterface::QX11Application* m_x11 = nullptr;
    std::unique_ptr<Ambiente> m_env;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_id = 0; // the background window

private slots:
    void initTestCase()
    {
        preparaApplicazione();
        m_x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    }

    // Each test loads the background window (which opens the start window) and waits until it is on screen.
    void init()
    {
        if (!m_x11)
            QSKIP("not running on an X server");
        m_env = std::make_unique<Ambiente>();
        m_env->registra<frmSfondo>(QStringLiteral("frmSfondo"));
        m_env->registra<FrmInizio>(QStringLiteral("FrmInizio"));
        Finestra* sfondo = m_env->finestre.carica(QStringLiteral("frmSfondo"));
        QVERIFY(sfondo);
        QVERIFY(QTest::qWaitForWindowExposed(sfondo));
        m_c = m_x11->connection();
        m_id = xcb_window_t(sfondo->winId());
    }
    void cleanup()
    {
        if (m_env)
            QVERIFY(m_env->messaggi.problemi().isEmpty());
        m_env.reset();
    }

    void restaFuoriDallaBarra()
    {
        // The states are there once the X server holds them in the window's property: waited for as such.
        QTRY_VERIFY_WITH_TIMEOUT(statiDellaFinestra(m_c, m_id).contains(atomoX(m_c, "_NET_WM_STATE_SKIP_TASKBAR")),
                                 20000);
        const QList<xcb_atom_t> stati = statiDellaFinestra(m_c, m_id);
        QVERIFY(stati.contains(atomoX(m_c, "_NET_WM_STATE_SKIP_PAGER")));
        // Qt's own state of the window is still there.
        QVERIFY(stati.contains(atomoX(m_c, "_NET_WM_STATE_MAXIMIZED_VERT")));
    }

    // The X server paints the background: its pixels are the light green, while Qt paints the window on
    // screen (no image of the whole screen in the program's memory) and draws nothing into it.
    void dipintoDalServer()
    {
        QVERIFY(m_env->finestre.caricata<frmSfondo>()->testAttribute(Qt::WA_PaintOnScreen));
        // The corner is outside the start window, in the middle of the screen.
        QTRY_COMPARE_WITH_TIMEOUT(pixelDellaFinestra(m_c, m_id, 2, 2), QColor(192, 255, 192), 20000);
    }
};

QTEST_MAIN(TestSfondoX11)
#include "test_sfondo_x11.moc"
