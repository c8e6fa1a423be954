#pragma once
// What is on the screen of a running program, as the driver sees it: the windows shown, the open pop-up
// (a menu or a drop-down list), the active window, the controls and menu entries a pupil can reach.
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;

namespace numerella::casuale {

class Programma;

inline const QString kPopup = QStringLiteral("popup");
inline const QString kEsercizio = QStringLiteral("FrmOperativoMeno");

// The open pop-up, or nullptr.
QWidget* popup();
// The loaded window of that name, or the open pop-up for kPopup.
QWidget* finestraDi(Programma& p, const QString& nome);
bool visibile(const QWidget* w);
// The windows on screen, in the order of kFinestre.
QStringList finestreVisibili(Programma& p);
// The window that receives the keys, by name: the one whose platform window is active.
QString finestraAttiva(Programma& p);
bool haCasellaDiChiusura(const QWidget* w);
// The controls that a click can aim at: buttons, text boxes and lists that are visible and enabled.
QList<QWidget*> controlli(QWidget* finestra);
// The menu entries of a window that can be picked: visible, enabled, not separators, not sub-menus.
QList<QAction*> vociMenu(QWidget* finestra);
QAction* voceMenu(QWidget* finestra, const QString& nome);
// The keypad key that writes a digit.
QString tastoCifra(QChar cifra);

} // namespace numerella::casuale
