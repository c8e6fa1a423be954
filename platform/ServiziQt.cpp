#include "platform/ServiziQt.h"

#include "assets/ImmaginiFisse.h"
#include "platform/Aspetto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProxyStyle>
#include <QPushButton>
#include <QTime>

namespace numerella {

namespace {

// A Yes/No question has no way out but its two buttons: Escape and a close request are refused, so a
// key pressed by habit never answers for the pupil.
class DomandaSiNo : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (!clickedButton()) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

// A standard icon of the style, asked of it only when the icon is first drawn: the style reads its icons
// from image files, which makes Qt load every image-format plugin, and a menu bar asks for one at creation
// that it shows only when its entries do not fit.
class IconaDifferita : public QIconEngine
{
public:
    IconaDifferita(QStyle* stile, QStyle::StandardPixmap quale, const QWidget* widget)
        : m_stile(stile), m_quale(quale), m_widget(widget)
    {}

    void paint(QPainter* pittore, const QRect& rettangolo, QIcon::Mode modo, QIcon::State stato) override
    {
        vera().paint(pittore, rettangolo, Qt::AlignCenter, modo, stato);
    }
    QPixmap pixmap(const QSize& misura, QIcon::Mode modo, QIcon::State stato) override
    {
        return vera().pixmap(misura, modo, stato);
    }
    QSize actualSize(const QSize& misura, QIcon::Mode modo, QIcon::State stato) override
    {
        return vera().actualSize(misura, modo, stato);
    }
    QIconEngine* clone() const override { return new IconaDifferita(m_stile, m_quale, m_widget); }

private:
    const QIcon& vera()
    {
        if (!m_pronta) {
            m_pronta = true;
            m_icona = m_stile->standardIcon(m_quale, nullptr, m_widget);
        }
        return m_icona;
    }

    QStyle* m_stile;
    QStyle::StandardPixmap m_quale;
    QPointer<const QWidget> m_widget;
    QIcon m_icona;
    bool m_pronta = false;
};

// The program's style: Fusion, with its standard icons made when first drawn.
class Stile : public QProxyStyle
{
public:
    Stile() : QProxyStyle(QStringLiteral("Fusion")) {}

    QIcon standardIcon(StandardPixmap quale, const QStyleOption* opzione, const QWidget* widget) const override
    {
        if (opzione)
            return QProxyStyle::standardIcon(quale, opzione, widget);
        return QIcon(new IconaDifferita(baseStyle(), quale, widget));
    }
};

// A screen reader reads a box by its title, then by the name of its text, which is the text itself
// unless something is to be said before it.
void premetti(QMessageBox& box, const QString& premessa)
{
    if (premessa.isEmpty())
        return;
    if (auto* testo = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        testo->setAccessibleName(premessa + u' ' + box.text());
}

} // namespace

int MessaggiQt::mostra(const QString& testo, int stile, const QString& titolo)
{
    return mostraDopo({}, testo, stile, titolo);
}

int MessaggiQt::mostraDopo(const QString& premessa, const QString& testo, int stile, const QString& titolo)
{
    QString righe = testo;
    righe.replace(QChar(13), QChar(10));
    const QString titoloBox = titolo.isEmpty() ? QStringLiteral("NUMERELLA.1") : titolo;
    if (stile == SiNoInformazione) {
        DomandaSiNo box(QApplication::activeWindow());
        box.setWindowTitle(titoloBox);
        box.setText(righe);
        box.setIcon(QMessageBox::Information);
        QPushButton* si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        si->setObjectName(QStringLiteral("Si"));
        no->setObjectName(QStringLiteral("No"));
        box.setDefaultButton(si);
        premetti(box, premessa);
        box.exec();
        // No button pressed: the program's end left the box's loop, and the question has no answer.
        if (!box.clickedButton())
            return Nessuna;
        return box.clickedButton() == no ? No : Si;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titoloBox);
    box.setText(righe);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    premetti(box, premessa);
    box.exec();
    return Ok;
}

void CicalinoQt::beep()
{
    QApplication::beep();
}

bool AvviatoreQt::avvia(const QString& programma)
{
    return QProcess::startDetached(programma, {});
}

void TerminazioneQt::terminaSubito()
{
    QCoreApplication::exit(0);
}

void TerminazioneQt::nessunaFinestra()
{
    QCoreApplication::quit();
}

float OrologioQt::secondi()
{
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

std::string OrologioQt::data()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void preparaApplicazione()
{
    QApplication::setStyle(new Stile);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("numerella"));
    // Drawn at build time at the usual sides: no SVG is parsed at start.
    QIcon icona;
    for (int lato : kLatiIcona)
        icona.addPixmap(QPixmap::fromImage(immagineIncorporata("icona", lato)));
    QApplication::setWindowIcon(icona);
}

} // namespace numerella
