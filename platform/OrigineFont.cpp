#include "platform/OrigineFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace numerella {

QStringList OrigineFontSistema::famiglie()
{
    return QFontDatabase::families();
}

bool OrigineFontSistema::passoFisso(const QString& nome)
{
    QFont font(nome);
    font.setPointSize(12);
    const QFontInfo risolto(font);
    if (risolto.family().isEmpty())
        return false;
    // An alias never matches exactly, and QFontInfo::fixedPitch() is not reliable for every format:
    // a narrow and a wide glyph of the same advance settle it.
    const QFontMetricsF misure(font);
    const qreal stretta = misure.horizontalAdvance(QLatin1Char('i'));
    for (QChar c : {QLatin1Char('W'), QLatin1Char('m'), QLatin1Char('.'), QLatin1Char('0')})
        if (qAbs(misure.horizontalAdvance(c) - stretta) > 0.01)
            return false;
    return stretta > 0;
}

QStringList fontDellaStampante(OrigineFont& origine)
{
    QStringList elenco = origine.famiglie();
    // "Courier New" comes first whenever it resolves to a fixed-pitch family, installed or an alias: at
    // its 9 points a whole operation line fits the review window's labels, at Courier's 10 points the
    // last character is cut off. "Courier" is added behind it when the list does not hold it.
    QStringList davanti;
    const QString courierNew = QStringLiteral("Courier New");
    const QString courier = QStringLiteral("Courier");
    if (origine.passoFisso(courierNew)) {
        elenco.removeAll(courierNew);
        davanti.append(courierNew);
    }
    if (!elenco.contains(courier) && origine.passoFisso(courier))
        davanti.append(courier);
    return davanti + elenco;
}

} // namespace numerella
