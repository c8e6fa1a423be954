/*
 * Builds the register's readers, one on this PC's default archive and one on the configured
 * server, and reads the fluenza seconds from the settings files, falling back to kSecondiFluenza.
 */
#include "teacher/Registro.h"

#include "core/Fluenza.h"
#include "platform/RegistroRisultati.h"

#include <QSettings>
#include <cstdio>

namespace numerella::docente {

std::unique_ptr<Letture> registroLocale()
{
    return std::make_unique<Letture>(percorsoArchivioPredefinito());
}

std::unique_ptr<Letture> registroServer(const ImpostazioniServer& server)
{
    return std::make_unique<Letture>(configurazioneServer(server));
}

double secondiFluenza()
{
    // Read through the same files as the other settings, the strongest last.
    double secondi = kSecondiFluenza;
    for (const QString& percorso : fileImpostazioniPresenti()) {
        QSettings f(percorso, QSettings::IniFormat);
        const QVariant valore = f.value(QStringLiteral("fluenza/secondi"));
        if (!valore.isValid())
            continue;
        bool numero = false;
        // A comma is taken as the decimal point, so "2,5" becomes 2.5. A value that is not a
        // number, or lies outside 1 to 60, keeps the seconds found so far and is reported on
        // standard error.
        const double letto = valore.toString().trimmed().replace(u',', u'.').toDouble(&numero);
        if (numero && letto >= 1 && letto <= 60)
            secondi = letto;
        else
            std::fprintf(stderr, "numerella: [fluenza] secondi=%s in %s non vale: si usano %g secondi\n",
                         qPrintable(valore.toString()), qPrintable(percorso), secondi);
    }
    // When no file sets the key, this is still kSecondiFluenza.
    return secondi;
}

} // namespace numerella::docente
