/*
 * Installs Qt's Italian translation file, then a second translator that supplies two command line
 * help texts it lacks. Both are parented to the application object, so they live as long as the
 * application does.
 */
#include "platform/TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace numerella {

namespace {

// The texts of Qt that its Italian translations lack (the command line's own options), asked before them.
class TestiMancanti : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // Loading no file, this translator would count as empty, and installTranslator would report it
    // as failed.
    bool isEmpty() const override { return false; }
    QString translate(const char* contesto, const char* testo, const char*, int) const override
    {
        if (qstrcmp(contesto, "QCommandLineParser") != 0)
            return {};
        if (qstrcmp(testo, "Displays help on commandline options.") == 0)
            return QStringLiteral("Mostra l'aiuto sulle opzioni della riga di comando.");
        if (qstrcmp(testo, "Displays help including Qt specific options.") == 0)
            return QStringLiteral("Mostra l'aiuto, con le opzioni proprie di Qt.");
        return {};
    }
};

} // namespace

bool caricaTraduzioniQt()
{
    auto* traduzioni = new QTranslator(QCoreApplication::instance());
    if (!traduzioni->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduzioni;
        return false;
    }
    // Qt asks the most recently installed translator first, so TestiMancanti is consulted before
    // qtbase_it, and its null answers let the lookup go on to qtbase_it.
    return QCoreApplication::installTranslator(traduzioni) &&
           QCoreApplication::installTranslator(new TestiMancanti(QCoreApplication::instance()));
}

} // namespace numerella
