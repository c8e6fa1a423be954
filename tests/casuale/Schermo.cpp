/*
 * Answers what a running program shows by asking Qt's own widget state, not the program's records.
 * Windows are found by name through Programma::finestra while walking kFinestre, so lists of names
 * follow that order. The name kPopup goes to the application's active pop-up instead. Controls and
 * menu entries are kept only when visible, enabled and given an object name, so each can be found
 * again by that name.
 */
#include "Schermo.h"

#include "Programma.h"
#include "platform/Finestra.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace numerella::casuale {

QWidget* popup()
{
    QWidget* w = QApplication::activePopupWidget();
    // A pop-up that Qt still reports as active but that is hidden counts as none.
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
    // No focused window gives an empty name, and so does a focused one outside kFinestre, such as
    // a pop-up.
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
    // A frameless window draws no title bar, so a close hint alone shows no box to click.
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
    // The lambda takes itself as a parameter to recurse, since a lambda cannot name itself. A
    // sub-menu's own action is never kept, only the entries beneath it, at any depth.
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
    // Searches only vociMenu's list, so a hidden or disabled entry, or any entry under a hidden
    // menu bar, gives nullptr.
    for (QAction* a : vociMenu(finestra))
        if (a->objectName() == nome)
            return a;
    return nullptr;
}

QString tastoCifra(QChar cifra)
{
    static const char* tasti[10] = {"Command13", "Command2", "Command3", "Command4", "Command5",
                                    "Command6",  "Command7", "Command8", "Command9", "Command10"};
    return QString::fromLatin1(tasti[cifra.digitValue()]);
}

} // namespace numerella::casuale
