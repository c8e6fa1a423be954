#include "platform/ServiziQt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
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

} // namespace

int MessaggiQt::mostra(const QString& testo, int stile, const QString& titolo)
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
        box.exec();
        return box.clickedButton() == no ? No : Si;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titoloBox);
    box.setText(righe);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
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
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("numerella"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icona.svg")));
}

} // namespace numerella
