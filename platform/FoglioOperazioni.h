#pragma once
// The operations sheet, as the pupil's review window and the teacher's program both print it: the heading,
// the log lines in four blocks of ten (the first two exercises side by side at the top, the last two below
// them), and the four exercise times, in Courier or Courier New. No window and no printing library: only
// the printer's seam, so that the pupil's program loads printing on first use as ever.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>

namespace numerella {

class FabbricaStampante;
class Messaggi;

// Told when the printer has no fixed-pitch font.
inline const QString kSenzaFontPassoFisso = QStringLiteral("Devi installare il font Courier o il font Courier New");

struct FoglioOperazioni
{
    QStringList righe;              // log line k at index k - 1, up to forty; as many as were reached
    std::array<QString, 4> tempi{}; // each exercise's time as the sheet writes it before " secondi"
};

// The first font of the list named exactly "Courier" or "Courier New"; empty when there is none.
QString fontPassoFisso(const QStringList& fonts);

// Where the sheet puts log line i (1 to 40), in twips, for the base row `rigaBase`.
QPoint postoRigaFoglio(long i, long rigaBase = 2000);

// Prints the sheet on the default printer. Without a fixed-pitch font, says so and prints nothing; false
// when nothing was printed.
bool stampaFoglioOperazioni(FabbricaStampante& stampanti, Messaggi& messaggi, const FoglioOperazioni& foglio);

} // namespace numerella
