/*
 * Reads the settings from a cascade of INI files, the weakest first, so each present file
 * overrides only the keys it holds. ValoriDelFile checks every value: a malformed one leaves the
 * value as the defaults or an earlier file set it, and a warning goes to standard error and,
 * optionally, to a caller's list. Writing touches only the user's file.
 */
#include "platform/Impostazioni.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>

namespace numerella {

namespace {

const QString kCartella = QStringLiteral("numerella");
const QString kFile = QStringLiteral("numerella.conf");

// The files of the cascade, the weakest first: the system's folders in reverse order of XDG_CONFIG_DIRS
// (the first of them wins among them), then the user's.
QStringList fileInOrdine()
{
    // Given "/a:/b", the list is /b/numerella/numerella.conf, then /a/numerella/numerella.conf,
    // then the user's file, so /a beats /b and the user's file beats both. Empty parts are
    // skipped, and an unset or empty variable means /etc/xdg.
    QStringList sistema = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS")).split(u':', Qt::SkipEmptyParts);
    if (sistema.isEmpty())
        sistema = {QStringLiteral("/etc/xdg")};
    QStringList elenco;
    for (auto it = sistema.crbegin(); it != sistema.crend(); ++it)
        elenco << QDir(*it).filePath(kCartella + u'/' + kFile);
    elenco << fileImpostazioniUtente();
    return elenco;
}

// A value as the file has it: QSettings reads an unquoted 2,5 as a list of two texts.
QString comeScritto(QSettings& f, const QString& chiave)
{
    const QVariant letto = f.value(chiave);
    // Joining with a comma gives back the text as written, for example "2,5" rather than a
    // two-item list.
    return letto.typeId() == QMetaType::QStringList ? letto.toStringList().join(u',') : letto.toString();
}

// The values of the settings file, each checked: a bad one falls back to its default with one line of warning.
class ValoriDelFile
{
public:
    explicit ValoriDelFile(QStringList* avvisi) : m_avvisi(avvisi) {}

    void avvisa(const QString& testo)
    {
        std::fprintf(stderr, "numerella: %s\n", qPrintable(testo));
        if (m_avvisi)
            m_avvisi->append(testo);
    }

    void booleano(QSettings& f, const QString& chiave, bool& valore)
    {
        if (!f.contains(chiave))
            return;
        const QString t = f.value(chiave).toString().trimmed().toLower();
        // The value is trimmed and lower-cased first, so "Sì" and " TRUE " are accepted. Any other
        // word is reported and leaves the value unchanged.
        if (t == u"true" || t == u"1" || t == u"yes" || t == u"si" || t == u"sì")
            valore = true;
        else if (t == u"false" || t == u"0" || t == u"no")
            valore = false;
        else
            malformato(f, chiave);
    }

    void intero(QSettings& f, const QString& chiave, int& valore, int minimo, int massimo)
    {
        if (!f.contains(chiave))
            return;
        bool ok = false;
        // Both bounds are inclusive. Non-numeric text fails toInt and is reported like an
        // out-of-range number.
        const int v = f.value(chiave).toString().trimmed().toInt(&ok);
        if (ok && v >= minimo && v <= massimo)
            valore = v;
        else
            malformato(f, chiave);
    }

    // A number of seconds such as 3, 2.5 or 2,5 (as an Italian teacher writes it), a whole number of `passo`.
    void decimale(QSettings& f, const QString& chiave, double& valore, double minimo, double massimo, double passo)
    {
        if (!f.contains(chiave))
            return;
        bool ok = false;
        const double v = comeScritto(f, chiave).trimmed().replace(u',', u'.').toDouble(&ok);
        // For "2,5", the comma becomes a point, giving 2.5, and 2.5/0.5=5 is whole, so it is
        // accepted. For "2.3", 4.6 is not whole, so it is rejected. The tolerance only absorbs
        // floating-point error.
        if (ok && v >= minimo && v <= massimo && std::abs(v / passo - std::round(v / passo)) < 1e-9)
            valore = v;
        else
            malformato(f, chiave);
    }

    // Text is taken without any check, and an empty value is kept as empty.
    void testo(QSettings& f, const QString& chiave, QString& valore)
    {
        if (f.contains(chiave))
            valore = f.value(chiave).toString().trimmed();
    }

private:
    void malformato(QSettings& f, const QString& chiave)
    {
        // The warning shows the value as the file wrote it, through comeScritto.
        avvisa(QStringLiteral("impostazione non valida in %1: %2=%3, uso il valore predefinito")
                   .arg(f.fileName(), chiave, comeScritto(f, chiave)));
    }

    QStringList* m_avvisi;
};

} // namespace

QString fileImpostazioniUtente()
{
    // The user's file sits under the writable generic config location, in the same
    // numerella/numerella.conf place as the system files.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(kCartella + u'/' + kFile);
}

QStringList fileImpostazioniPresenti()
{
    QStringList presenti;
    // Only existing files are kept, in cascade order.
    for (const QString& percorso : fileInOrdine())
        if (QFileInfo::exists(percorso))
            presenti << percorso;
    return presenti;
}

Impostazioni leggiImpostazioni(QStringList* avvisi)
{
    Impostazioni imp;
    ValoriDelFile l(avvisi);
    for (const QString& percorso : fileImpostazioniPresenti()) {
        QSettings f(percorso, QSettings::IniFormat);
        // An unreadable file is skipped with a warning, and the remaining files are still read.
        if (f.status() != QSettings::NoError) {
            l.avvisa(QStringLiteral("file di impostazioni illeggibile: %1").arg(percorso));
            continue;
        }
        // Every key is a default, whatever the file before it said, until a later file overrides it.
        l.booleano(f, QStringLiteral("registro/attivo"), imp.registro.attivo);
        l.intero(f, QStringLiteral("registro/conserva_giorni"), imp.registro.conservaGiorni, 0, 365000);
        l.booleano(f, QStringLiteral("registro/conserva_dopo_invio"), imp.registro.conservaDopoInvio);
        l.booleano(f, QStringLiteral("registro/conserva_utente"), imp.registro.conservaUtente);
        l.testo(f, QStringLiteral("server/host"), imp.server.host);
        l.intero(f, QStringLiteral("server/porta"), imp.server.porta, 1, 65535);
        l.testo(f, QStringLiteral("server/database"), imp.server.database);
        l.testo(f, QStringLiteral("server/utente"), imp.server.utente);
        l.testo(f, QStringLiteral("server/sslmode"), imp.server.sslmode);
        l.booleano(f, QStringLiteral("voce/attiva"), imp.voce.attiva);
        l.intero(f, QStringLiteral("voce/velocita"), imp.voce.velocita, -1, 1);
        l.decimale(f, QStringLiteral("fluenza/secondi"), imp.fluenza.secondi, 0.5, 10, 0.5);
        l.booleano(f, QStringLiteral("ripasso/attivo"), imp.ripasso.attivo);
        l.intero(f, QStringLiteral("ripasso/quota"), imp.ripasso.quota, 0, 100);
    }
    return imp;
}

bool scriviImpostazioniUtente(const Impostazioni& imp)
{
    const QString percorso = fileImpostazioniUtente();
    // Creates the folder first, because QSettings cannot write a file into a missing folder.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QSettings f(percorso, QSettings::IniFormat);
    f.setValue(QStringLiteral("registro/attivo"), imp.registro.attivo);
    f.setValue(QStringLiteral("registro/conserva_giorni"), imp.registro.conservaGiorni);
    f.setValue(QStringLiteral("registro/conserva_dopo_invio"), imp.registro.conservaDopoInvio);
    f.setValue(QStringLiteral("registro/conserva_utente"), imp.registro.conservaUtente);
    f.setValue(QStringLiteral("server/host"), imp.server.host);
    f.setValue(QStringLiteral("server/porta"), imp.server.porta);
    f.setValue(QStringLiteral("server/database"), imp.server.database);
    f.setValue(QStringLiteral("server/utente"), imp.server.utente);
    f.setValue(QStringLiteral("server/sslmode"), imp.server.sslmode);
    f.setValue(QStringLiteral("voce/attiva"), imp.voce.attiva);
    f.setValue(QStringLiteral("voce/velocita"), imp.voce.velocita);
    f.setValue(QStringLiteral("fluenza/secondi"), imp.fluenza.secondi);
    f.setValue(QStringLiteral("ripasso/attivo"), imp.ripasso.attivo);
    f.setValue(QStringLiteral("ripasso/quota"), imp.ripasso.quota);
    // The status after sync tells whether the write actually reached the file.
    f.sync();
    return f.status() == QSettings::NoError;
}

} // namespace numerella
