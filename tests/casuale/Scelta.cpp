// Drawing a random event among those that the screen allows, with weights that keep the ways out rare
// enough for practices to get far.
#include "Eventi.h"
#include "Programma.h"
#include "Schermo.h"
#include "platform/Finestra.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace numerella::casuale {

namespace {

// The chance of each element is its weight over the total weight, so elenco and pesi must have the
// same size and the same order.
template <class T> const T& unoDi(Generatore& g, const QList<T>& elenco, const QList<double>& pesi)
{
    return elenco.at(std::discrete_distribution<int>(pesi.begin(), pesi.end())(g));
}

// Unlisted names weigh 1. The popup's 25 makes an open menu the usual target; against FrmInizio
// alone it is chosen 25 times in 27.5.
double pesoFinestra(const QString& nome)
{
    static const QHash<QString, double> pesi = {
        {QStringLiteral("frmSfondo"), 0.5},      {QStringLiteral("FrmInizio"), 2.5},
        {QStringLiteral("FrmValutazione"), 0.7}, {QStringLiteral("FrmOperativoMeno"), 7},
        {QStringLiteral("FrmStampa"), 1.5},      {QStringLiteral("FrmAttestato"), 1.5},
        {QStringLiteral("popup"), 25},
    };
    return pesi.value(nome, 1);
}

// The ways out are rarer than the rest, or a practice would seldom get far; the next step is more common.
double pesoControllo(const QString& finestra, const QString& nome)
{
    // Keys are "window/control". For example, FrmInizio's cmdAvanti at 4 is chosen forty times as
    // often as its cmdFine at 0.1.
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

// A key the driver may press besides digits and letters: the key, the text it carries in the
// event, its modifiers and its relative weight.
struct TastoPossibile
{
    Qt::Key tasto;
    const char* testo;
    Qt::KeyboardModifiers modificatori;
    double peso;
};

// The weights add up to 37.1, so Return is drawn about 24% of the time among these keys. The
// arrows, Home, End and Backtab carry no text.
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
        // Qt's digit key codes are consecutive, so Key_0 plus the digit is that digit's key. One
        // digit in five comes from the keypad.
        return Evento::diTasto(Qt::Key(Qt::Key_0 + cifra), QString::number(cifra),
                               tastierinoNumerico ? Qt::KeypadModifier : Qt::NoModifier);
    }
    if (tipo == 1) {
        const int lettera = tira(g, 26);
        const bool maiuscola = probabile(g, 0.3);
        // Letter codes are consecutive from Key_A as well. Three letters in ten are uppercase,
        // pressed with Shift.
        return Evento::diTasto(Qt::Key(Qt::Key_A + lettera), QString(QChar((maiuscola ? 'A' : 'a') + lettera)),
                               maiuscola ? Qt::ShiftModifier : Qt::NoModifier);
    }
    if (tipo == 2) {
        // ß has no Qt key of its own, so it is sent as an unknown key that carries only its text.
        static const QList<QPair<Qt::Key, QString>> accentate = {{Qt::Key_Egrave, QStringLiteral("è")},
                                                                 {Qt::Key_Agrave, QStringLiteral("à")},
                                                                 {Qt::Key_unknown, QStringLiteral("ß")}};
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
    // Ten equal cases: short numbers 30%, 4 to 9 digits 10%, a name, mixed letters and digits,
    // embedded space and newline, accents with a tab and an emoji, empty text, or a minus sign
    // with two digits.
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
    // The clock moves under 6 s 70% of the time, 6 to 80 s 20%, 80 to 1580 s 7%, and otherwise to
    // just before midnight.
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

} // namespace

// Every event type with nothing to act on gets weight 0, so a draw always has a target. pesiTipo's
// order must match the switch cases, with the clock as the default case 11.
Evento scegli(Programma& p, Generatore& g, const Pesi& pesi)
{
    const QStringList visibili = finestreVisibili(p);
    QWidget* aperto = popup();
    QStringList bersagli = visibili;
    if (aperto)
        bersagli.append(kPopup);
    // Keys and pastes need a focused window or an open popup to go to.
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
    // The start window's Command buttons are drawn only while it and its Frame1 are visible and
    // Frame1 is enabled.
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

    // The clock's weight is never zeroed, so the distribution always has some weight.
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
        // When the focus is not in the exercise window's answer box, tastierino is always set.
        // Otherwise it is set three times in ten.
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
        // Controls come first and menu places after them. An index below c.size() picks a control,
        // and a larger one picks the place at index minus c.size().
        pesiControlli += pesiPunti;
        // A window with neither controls nor menu places gets a click at a random point.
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
        // Picks one of Command1 to Command6 with equal chance.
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
    // The remaining case is the clock, whose step is drawn against the current time.
    default: {
        Evento e = Evento::conTipo(Evento::Orologio);
        e.secondi = passoOrologio(g, p.orologio);
        return e;
    }
    }
}

} // namespace numerella::casuale
