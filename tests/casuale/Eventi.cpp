#include "Eventi.h"

#include "Programma.h"
#include "platform/Finestra.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

namespace numerella::casuale {

namespace {

const QString kPopup = QStringLiteral("popup");
const QString kEsercizio = QStringLiteral("FrmOperativoMeno");

// ---- What is on screen ----

QWidget* popup()
{
    QWidget* w = QApplication::activePopupWidget();
    return w && w->isVisible() ? w : nullptr;
}

QWidget* finestraDi(Programma& p, const QString& nome)
{
    if (nome == kPopup)
        return popup();
    return p.finestra(nome);
}

bool visibile(const QWidget* w)
{
    return w && w->isVisible();
}

QStringList finestreVisibili(Programma& p)
{
    QStringList v;
    for (const QString& nome : kFinestre)
        if (visibile(p.finestra(nome)))
            v.append(nome);
    return v;
}

// The window that receives the keys, by name: the one whose platform window is active.
QString finestraAttiva(Programma& p)
{
    QWindow* attiva = QGuiApplication::focusWindow();
    if (!attiva)
        return {};
    for (const QString& nome : kFinestre)
        if (QWidget* f = p.finestra(nome); f && f->windowHandle() == attiva && f->isVisible())
            return nome;
    return {};
}

bool haCasellaDiChiusura(const QWidget* w)
{
    const Qt::WindowFlags f = w->windowFlags();
    return f.testFlag(Qt::WindowCloseButtonHint) && !f.testFlag(Qt::FramelessWindowHint);
}

// The controls that a click can aim at: buttons, text boxes and lists that are visible and enabled.
QList<QWidget*> controlli(QWidget* finestra)
{
    QList<QWidget*> c;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->objectName().isEmpty())
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            c.append(w);
    }
    return c;
}

// The menu entries of a window that can be picked: visible, enabled, not separators, not sub-menus.
QList<QAction*> vociMenu(QWidget* finestra)
{
    QList<QAction*> voci;
    QMenuBar* barra = finestra->findChild<QMenuBar*>();
    if (!barra || !barra->isVisible())
        return voci;
    const auto raccogli = [&voci](auto&& self, const QList<QAction*>& azioni) -> void {
        for (QAction* a : azioni) {
            if (!a->isVisible() || !a->isEnabled() || a->isSeparator())
                continue;
            if (a->menu())
                self(self, a->menu()->actions());
            else if (!a->objectName().isEmpty())
                voci.append(a);
        }
    };
    raccogli(raccogli, barra->actions());
    return voci;
}

QAction* voceMenu(QWidget* finestra, const QString& nome)
{
    for (QAction* a : vociMenu(finestra))
        if (a->objectName() == nome)
            return a;
    return nullptr;
}

// ---- Drawing ----

template <class T> const T& unoDi(Generatore& g, const QList<T>& elenco, const QList<double>& pesi)
{
    return elenco.at(std::discrete_distribution<int>(pesi.begin(), pesi.end())(g));
}

double pesoFinestra(const QString& nome)
{
    static const QHash<QString, double> pesi = {
        {QStringLiteral("frmSfondo"), 0.5},        {QStringLiteral("FrmInizio"), 2.5},
        {QStringLiteral("FrmValutazione"), 0.7},   {QStringLiteral("FrmOperativoMeno"), 7},
        {QStringLiteral("FrmStampa"), 1.5},        {QStringLiteral("FrmAttestato"), 1.5},
        {QStringLiteral("popup"), 25},
    };
    return pesi.value(nome, 1);
}

// The ways out are rarer than the rest, or a practice would seldom get far; the next step is more common.
double pesoControllo(const QString& finestra, const QString& nome)
{
    static const QHash<QString, double> pesi = {
        {QStringLiteral("FrmInizio/cmdFine"), 0.1},
        {QStringLiteral("FrmInizio/Command9"), 0.1},
        {QStringLiteral("FrmInizio/cmdAvanti"), 4},
        {QStringLiteral("FrmOperativoMeno/CmdFine"), 0.2},
        {QStringLiteral("FrmOperativoMeno/CmdVerifica"), 8},
        {QStringLiteral("FrmOperativoMeno/CmdOperazione"), 8},
        {QStringLiteral("FrmOperativoMeno/CmdEsercizio"), 8},
        {QStringLiteral("FrmAttestato/Command1"), 0.15},
        {QStringLiteral("FrmInizio/mnuEsci"), 0.05},
        {QStringLiteral("FrmOperativoMeno/MnuEsci"), 0.1},
        {QStringLiteral("popup/mnuEsci"), 0.05},
        {QStringLiteral("popup/MnuEsci"), 0.1},
    };
    return pesi.value(finestra + QLatin1Char('/') + nome, 1);
}

struct TastoPossibile
{
    Qt::Key tasto;
    const char* testo;
    Qt::KeyboardModifiers modificatori;
    double peso;
};

const TastoPossibile kTasti[] = {
    {Qt::Key_Return, "\r", {}, 9},
    {Qt::Key_Enter, "\r", Qt::KeypadModifier, 4},
    {Qt::Key_Backspace, "\b", {}, 4},
    {Qt::Key_Delete, "\x7f", {}, 2},
    {Qt::Key_Tab, "\t", {}, 3},
    {Qt::Key_Backtab, "", Qt::ShiftModifier, 1},
    {Qt::Key_Escape, "\x1b", {}, 2},
    {Qt::Key_Space, " ", {}, 3},
    {Qt::Key_Left, "", {}, 1.5},
    {Qt::Key_Right, "", {}, 1.5},
    {Qt::Key_Up, "", {}, 1.5},
    {Qt::Key_Down, "", {}, 1.5},
    {Qt::Key_Home, "", {}, 0.5},
    {Qt::Key_End, "", {}, 0.5},
    {Qt::Key_Z, "\x1a", Qt::ControlModifier, 0.4},
    {Qt::Key_A, "\x01", Qt::ControlModifier, 0.4},
    {Qt::Key_X, "\x18", Qt::ControlModifier, 0.4},
    {Qt::Key_C, "\x03", Qt::ControlModifier, 0.4},
    {Qt::Key_Minus, "-", {}, 0.5},
};

Evento tastoCasuale(Generatore& g)
{
    // Digits, letters and the other keys.
    const int tipo = std::discrete_distribution<int>({34, 8, 1, 36})(g);
    if (tipo == 0) {
        const int cifra = tira(g, 10);
        const bool tastierinoNumerico = probabile(g, 0.2);
        return Evento::diTasto(Qt::Key(Qt::Key_0 + cifra), QString::number(cifra),
                               tastierinoNumerico ? Qt::KeypadModifier : Qt::NoModifier);
    }
    if (tipo == 1) {
        const int lettera = tira(g, 26);
        const bool maiuscola = probabile(g, 0.3);
        return Evento::diTasto(Qt::Key(Qt::Key_A + lettera), QString(QChar((maiuscola ? 'A' : 'a') + lettera)),
                               maiuscola ? Qt::ShiftModifier : Qt::NoModifier);
    }
    if (tipo == 2) {
        static const QList<QPair<Qt::Key, QString>> accentate = {
            {Qt::Key_Egrave, QStringLiteral("è")}, {Qt::Key_Agrave, QStringLiteral("à")}, {Qt::Key_unknown, QStringLiteral("ß")}};
        const auto& a = accentate.at(tira(g, int(accentate.size())));
        return Evento::diTasto(a.first, a.second);
    }
    QList<double> pesi;
    for (const TastoPossibile& t : kTasti)
        pesi.append(t.peso);
    const TastoPossibile& t = kTasti[std::discrete_distribution<int>(pesi.begin(), pesi.end())(g)];
    return Evento::diTasto(t.tasto, QString::fromLatin1(t.testo), t.modificatori);
}

QString testoCasuale(Generatore& g)
{
    const auto cifre = [&g](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar('0' + tira(g, 10));
        return s;
    };
    switch (tira(g, 10)) {
    case 0:
    case 1:
    case 2:
        return cifre(1 + tira(g, 3));
    case 3:
        return cifre(4 + tira(g, 6));
    case 4:
        return QStringLiteral("Anna");
    case 5:
        return cifre(1) + QStringLiteral("a") + cifre(1);
    case 6:
        return QStringLiteral(" ") + cifre(2) + QStringLiteral("\n") + cifre(1);
    case 7:
        return QStringLiteral("è") + cifre(1) + QStringLiteral("\t😀");
    case 8:
        return {};
    default:
        return QStringLiteral("-") + cifre(2);
    }
}

double passoOrologio(Generatore& g, const OrologioCasuale& o)
{
    const int tipo = std::discrete_distribution<int>({70, 20, 7, 3})(g);
    std::uniform_real_distribution<double> tra(0.0, 1.0);
    switch (tipo) {
    case 0:
        return 6.0 * tra(g);
    case 1:
        return 6.0 + 74.0 * tra(g);
    case 2:
        return 80.0 + 1500.0 * tra(g);
    default: {
        // To a few seconds before midnight.
        const double mancanti = 86400.0 - double(o.ora) - 5.0 * tra(g);
        return mancanti > 0 ? mancanti : 1.0;
    }
    }
}

// The keypad key that writes a digit.
QString tastoCifra(QChar cifra)
{
    static const char* tasti[10] = {"Command13", "Command2", "Command3", "Command4", "Command5",
                                    "Command6",  "Command7", "Command8", "Command9", "Command10"};
    return QString::fromLatin1(tasti[cifra.digitValue()]);
}

// ---- Applying ----

QString descriviWidget(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// As a window manager does on a click: the window comes to the front and becomes active (not while a
// pop-up is open, which takes the click itself).
void portaDavanti(QWidget* finestra)
{
    if (popup() || finestra->isActiveWindow())
        return;
    finestra->raise();
    finestra->activateWindow();
    QCoreApplication::processEvents();
}

QString clicA(QWidget* finestra, const QString& nome, QPoint punto, bool doppio)
{
    if (!visibile(finestra) || !finestra->windowHandle())
        return QStringLiteral("%1: window not on screen").arg(nome);
    portaDavanti(finestra);
    if (!visibile(finestra))
        return QStringLiteral("%1: window gone when brought to the front").arg(nome);
    const QString colpito = descriviWidget(finestra->childAt(punto));
    if (doppio)
        QTest::mouseDClick(finestra->windowHandle(), Qt::LeftButton, {}, punto);
    else
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, punto);
    return QStringLiteral("%1 %2 (%3,%4) on %5")
        .arg(doppio ? QStringLiteral("double click") : QStringLiteral("click"), nome)
        .arg(punto.x())
        .arg(punto.y())
        .arg(colpito);
}

QString clicControllo(Programma& p, const QString& nome, const QString& controllo)
{
    QWidget* finestra = finestraDi(p, nome);
    if (!visibile(finestra))
        return QStringLiteral("click %1/%2: window not on screen").arg(nome, controllo);
    QWidget* c = finestra->findChild<QWidget*>(controllo);
    if (!visibile(c))
        return QStringLiteral("click %1/%2: control not on screen").arg(nome, controllo);
    const QPoint punto = c->mapTo(finestra, c->rect().center());
    return clicA(finestra, nome, punto, false);
}

QString tasto(Programma& p, const Evento& e)
{
    QWindow* bersaglio = QGuiApplication::focusWindow();
    if (QWidget* aperto = popup(); !bersaglio && aperto)
        bersaglio = aperto->windowHandle();
    if (!bersaglio)
        return QStringLiteral("key %1: no active window").arg(QKeySequence(e.tasto | e.modificatori).toString());
    // Described before it is sent: the key may close the window that has the focus.
    QString nomeTasto = QKeySequence(e.tasto | e.modificatori).toString();
    if (nomeTasto.isEmpty())
        nomeTasto = e.testo;
    const QString descrizione = QStringLiteral("key %1 to %2/%3")
                                    .arg(nomeTasto, popup() ? kPopup : finestraAttiva(p),
                                         descriviWidget(QApplication::focusWidget()));
    QTest::sendKeyEvent(QTest::Click, bersaglio, Qt::Key(e.tasto), e.testo, e.modificatori);
    return descrizione;
}

// A pupil who knows the answer: empties the box, enters the digits and, when `testo` is "check", checks.
QString risposta(Programma& p, const Evento& e)
{
    const QString esatta = QString::fromStdString(p.registro.RispostaEsatta);
    const bool verifica = e.testo == QLatin1String("check");
    if (e.tastierino)
        clicControllo(p, kEsercizio, QStringLiteral("cmdCancella"));
    else
        for (int i = 0; i < 3; ++i)
            tasto(p, Evento::diTasto(Qt::Key_Backspace, QStringLiteral("\b")));
    for (const QChar c : esatta) {
        if (!c.isDigit())
            continue;
        if (e.tastierino)
            clicControllo(p, kEsercizio, tastoCifra(c));
        else
            tasto(p, Evento::diTasto(Qt::Key(Qt::Key_0 + c.digitValue()), QString(c)));
    }
    if (verifica && e.tastierino)
        clicControllo(p, kEsercizio, QStringLiteral("CmdVerifica"));
    else if (verifica)
        tasto(p, Evento::diTasto(Qt::Key_Return, QStringLiteral("\r")));
    return QStringLiteral("right answer %1 %2%3")
        .arg(esatta, e.tastierino ? QStringLiteral("on the keypad") : QStringLiteral("typed"),
             verifica ? QStringLiteral(", checked") : QString());
}

} // namespace

Evento Evento::diTasto(Qt::Key tasto, const QString& testo, Qt::KeyboardModifiers m)
{
    Evento e;
    e.tipo = Tasto;
    e.tasto = tasto;
    e.testo = testo;
    e.modificatori = m;
    return e;
}

Evento Evento::clic(const QString& finestra, const QString& controllo)
{
    Evento e;
    e.tipo = Clic;
    e.finestra = finestra;
    e.controllo = controllo;
    return e;
}

Evento Evento::menu(const QString& finestra, const QString& voce)
{
    Evento e;
    e.tipo = Menu;
    e.finestra = finestra;
    e.controllo = voce;
    return e;
}

Evento Evento::conTipo(Tipo tipo, const QString& finestra)
{
    Evento e;
    e.tipo = tipo;
    e.finestra = finestra;
    return e;
}

Evento scegli(Programma& p, Generatore& g, const Pesi& pesi)
{
    const QStringList visibili = finestreVisibili(p);
    QWidget* aperto = popup();
    QStringList bersagli = visibili;
    if (aperto)
        bersagli.append(kPopup);
    const bool attiva = QGuiApplication::focusWindow() || aperto;
    QWidget* esercizio = p.finestra(kEsercizio);
    const bool eserciziVisibile = visibile(esercizio);

    QStringList conMenu, chiudibili;
    for (const QString& nome : visibili) {
        if (!vociMenu(p.finestra(nome)).isEmpty())
            conMenu.append(nome);
        if (haCasellaDiChiusura(p.finestra(nome)))
            chiudibili.append(nome);
    }
    QWidget* inizio = p.finestra(QStringLiteral("FrmInizio"));
    QWidget* fasce = inizio ? inizio->findChild<QWidget*>(QStringLiteral("Frame1")) : nullptr;
    const bool fasciaPossibile = visibile(inizio) && visibile(fasce) && fasce->isEnabled();
    QList<Evento> aperture;
    if (eserciziVisibile) {
        if (QWidget* c = esercizio->findChild<QWidget*>(QStringLiteral("CmdStampa")); visibile(c))
            aperture.append(Evento::clic(kEsercizio, QStringLiteral("CmdStampa")));
        for (const char* voce : {"mnuStampa", "mnuAttestato"})
            if (voceMenu(esercizio, QString::fromLatin1(voce)))
                aperture.append(Evento::menu(kEsercizio, QString::fromLatin1(voce)));
    }
    if (QWidget* stampa = p.finestra(QStringLiteral("FrmStampa")); visibile(stampa)) {
        aperture.append(Evento::clic(QStringLiteral("FrmStampa"), QStringLiteral("Command2")));
        aperture.append(Evento::clic(QStringLiteral("FrmStampa"), QStringLiteral("cmdStampaS")));
    }
    if (QWidget* attestato = p.finestra(QStringLiteral("FrmAttestato")); visibile(attestato))
        aperture.append(Evento::clic(QStringLiteral("FrmAttestato"), QStringLiteral("Command2")));

    const QList<double> pesiTipo = {
        attiva ? pesi.tasto : 0,
        eserciziVisibile ? pesi.risposta : 0,
        attiva ? pesi.incolla : 0,
        bersagli.isEmpty() ? 0 : pesi.clicControllo,
        bersagli.isEmpty() ? 0 : pesi.clicSuperficie,
        visibili.isEmpty() ? 0 : pesi.doppioClic,
        conMenu.isEmpty() ? 0 : pesi.menu,
        fasciaPossibile ? pesi.fascia : 0,
        aperture.isEmpty() ? 0 : pesi.resoconti,
        chiudibili.isEmpty() ? 0 : pesi.chiudi,
        visibili.isEmpty() ? 0 : pesi.attiva,
        pesi.orologio,
    };
    const auto pesiFinestre = [](const QStringList& nomi) {
        QList<double> w;
        for (const QString& n : nomi)
            w.append(pesoFinestra(n));
        return w;
    };

    const int tipo = std::discrete_distribution<int>(pesiTipo.begin(), pesiTipo.end())(g);
    switch (tipo) {
    case 0:
        return tastoCasuale(g);
    case 1: {
        Evento e = Evento::conTipo(Evento::Risposta, kEsercizio);
        const bool nellaCasella = QApplication::focusWidget() &&
                                  QApplication::focusWidget()->objectName() == QLatin1String("TxtRisultato") &&
                                  finestraAttiva(p) == kEsercizio;
        e.tastierino = !nellaCasella || probabile(g, 0.3);
        if (probabile(g, 0.6))
            e.testo = QStringLiteral("check");
        return e;
    }
    case 2: {
        Evento e = Evento::conTipo(Evento::Incolla);
        e.testo = testoCasuale(g);
        return e;
    }
    case 3: {
        const QString nome = unoDi(g, bersagli, pesiFinestre(bersagli));
        QWidget* finestra = finestraDi(p, nome);
        // A menu of the bar, or an entry of an open menu, is aimed at by its place.
        QList<QPoint> punti;
        QList<double> pesiPunti;
        if (auto* menu = qobject_cast<QMenu*>(finestra)) {
            for (QAction* a : menu->actions()) {
                punti.append(menu->actionGeometry(a).center());
                pesiPunti.append(pesoControllo(nome, a->objectName()));
            }
        } else if (QMenuBar* barra = finestra->findChild<QMenuBar*>(); visibile(barra)) {
            for (QAction* a : barra->actions())
                if (a->isVisible()) {
                    punti.append(barra->mapTo(finestra, barra->actionGeometry(a).center()));
                    pesiPunti.append(0.7);
                }
        }
        const QList<QWidget*> c = controlli(finestra);
        QList<double> pesiControlli;
        for (QWidget* w : c)
            pesiControlli.append(pesoControllo(nome, w->objectName()));
        pesiControlli += pesiPunti;
        if (pesiControlli.isEmpty()) {
            Evento e = Evento::conTipo(Evento::Clic, nome);
            e.punto = QPoint(tira(g, finestra->width()), tira(g, finestra->height()));
            return e;
        }
        const int scelto = std::discrete_distribution<int>(pesiControlli.begin(), pesiControlli.end())(g);
        if (scelto < c.size())
            return Evento::clic(nome, c.at(scelto)->objectName());
        Evento e = Evento::conTipo(Evento::Clic, nome);
        e.punto = punti.at(scelto - c.size());
        return e;
    }
    case 4:
    case 5: {
        const bool doppio = tipo == 5;
        const QStringList& dove = doppio ? visibili : bersagli;
        const QString nome = unoDi(g, dove, pesiFinestre(dove));
        QWidget* finestra = finestraDi(p, nome);
        Evento e = Evento::conTipo(doppio ? Evento::DoppioClic : Evento::Clic, nome);
        e.punto = QPoint(tira(g, finestra->width()), tira(g, finestra->height()));
        return e;
    }
    case 6: {
        const QString nome = unoDi(g, conMenu, pesiFinestre(conMenu));
        const QList<QAction*> voci = vociMenu(p.finestra(nome));
        QList<double> w;
        for (QAction* a : voci)
            w.append(pesoControllo(nome, a->objectName()));
        // The ways out stay rare also when they are the only entries.
        w.append(1);
        const int scelta = std::discrete_distribution<int>(w.begin(), w.end())(g);
        if (scelta == voci.size())
            return scegli(p, g, pesi);
        return Evento::menu(nome, voci.at(scelta)->objectName());
    }
    case 7:
        return Evento::clic(QStringLiteral("FrmInizio"), QStringLiteral("Command%1").arg(1 + tira(g, 6)));
    case 8:
        return aperture.at(tira(g, int(aperture.size())));
    case 9: {
        // The start window's close box ends the program: rarer than the others.
        QList<double> w;
        for (const QString& n : chiudibili)
            w.append(n == QLatin1String("FrmInizio") ? 0.02 : n == kEsercizio ? 0.1 : 1);
        w.append(1);
        const int scelta = std::discrete_distribution<int>(w.begin(), w.end())(g);
        if (scelta == chiudibili.size())
            return scegli(p, g, pesi);
        return Evento::conTipo(Evento::Chiudi, chiudibili.at(scelta));
    }
    case 10:
        return Evento::conTipo(Evento::Attiva, unoDi(g, visibili, pesiFinestre(visibili)));
    default: {
        Evento e = Evento::conTipo(Evento::Orologio);
        e.secondi = passoOrologio(g, p.orologio);
        return e;
    }
    }
}

QString applica(Programma& p, const Evento& e)
{
    // A pop-up closes when the pupil reaches past it for a menu entry, a window's frame or its close box.
    if (QWidget* aperto = popup(); aperto && (e.tipo == Evento::Menu || e.tipo == Evento::Chiudi || e.tipo == Evento::Attiva ||
                                              e.tipo == Evento::Risposta)) {
        aperto->close();
        QCoreApplication::processEvents();
    }
    switch (e.tipo) {
    case Evento::Tasto:
        return tasto(p, e);
    case Evento::Incolla: {
        QGuiApplication::clipboard()->setText(e.testo);
        QString mostrato = e.testo;
        mostrato.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\t'), QLatin1String("\\t"));
        QString fatto = QStringLiteral("paste \"%1\": ").arg(mostrato) +
                        tasto(p, Evento::diTasto(Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier));
        if (auto* casella = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            fatto += QStringLiteral(", the box holds \"%1\"").arg(casella->text());
        return fatto;
    }
    case Evento::Clic:
    case Evento::DoppioClic:
        if (!e.controllo.isEmpty())
            return clicControllo(p, e.finestra, e.controllo);
        return clicA(finestraDi(p, e.finestra), e.finestra, e.punto, e.tipo == Evento::DoppioClic);
    case Evento::Menu: {
        QWidget* finestra = finestraDi(p, e.finestra);
        QAction* voce = visibile(finestra) ? voceMenu(finestra, e.controllo) : nullptr;
        if (!voce)
            return QStringLiteral("menu %1/%2: not available").arg(e.finestra, e.controllo);
        portaDavanti(finestra);
        voce->trigger();
        return QStringLiteral("menu %1/%2").arg(e.finestra, e.controllo);
    }
    case Evento::Chiudi: {
        QWidget* finestra = finestraDi(p, e.finestra);
        if (!visibile(finestra))
            return QStringLiteral("close %1: not on screen").arg(e.finestra);
        finestra->close();
        return QStringLiteral("close %1").arg(e.finestra);
    }
    case Evento::Attiva: {
        QWidget* finestra = finestraDi(p, e.finestra);
        if (!visibile(finestra))
            return QStringLiteral("activate %1: not on screen").arg(e.finestra);
        finestra->raise();
        finestra->activateWindow();
        return QStringLiteral("activate %1").arg(e.finestra);
    }
    case Evento::Orologio:
        p.orologio.avanza(e.secondi);
        return QStringLiteral("clock +%1 s -> %2 (day %3)").arg(e.secondi, 0, 'f', 2).arg(p.orologio.ora, 0, 'f', 2).arg(
            p.orologio.giorno);
    case Evento::Risposta:
        return risposta(p, e);
    }
    return {};
}

bool guardaResoconto(Programma& p, const Evento& e)
{
    static const QString stampa = QStringLiteral("FrmStampa");
    static const QString attestato = QStringLiteral("FrmAttestato");
    switch (e.tipo) {
    case Evento::Tasto:
    case Evento::Incolla: {
        // Keys on the review's "ESCI" empty the exercise times; every other key of a report only looks.
        const QString dove = finestraAttiva(p);
        const QWidget* fuoco = QApplication::focusWidget();
        if (dove == attestato)
            return true;
        return dove == stampa && !(fuoco && fuoco->objectName() == QLatin1String("Command1"));
    }
    case Evento::Clic:
    case Evento::DoppioClic: {
        QString controllo = e.controllo;
        if (controllo.isEmpty()) {
            QWidget* finestra = finestraDi(p, e.finestra);
            if (QWidget* c = visibile(finestra) ? finestra->childAt(e.punto) : nullptr)
                controllo = c->objectName();
        }
        if (e.finestra == attestato)
            return true;
        if (e.finestra == stampa)
            return controllo != QLatin1String("Command1");
        return e.finestra == kEsercizio && controllo == QLatin1String("CmdStampa");
    }
    case Evento::Menu:
        return e.finestra == stampa ||
               (e.finestra == kEsercizio && (e.controllo == QLatin1String("mnuStampa") ||
                                            e.controllo == QLatin1String("mnuAttestato")));
    case Evento::Chiudi:
    case Evento::Attiva:
        return e.finestra == stampa || e.finestra == attestato;
    default:
        return false;
    }
}

} // namespace numerella::casuale
