/*
 * Reads one operation line of the log back. A line is a 12-character question half in one of three
 * shapes, optionally followed by an answer half. On success the result is an empty string and r is
 * filled in. On failure the result describes the first mismatch found. r must come in with forma
 * at 0, because the shape loop stops as soon as forma is set.
 */
#include "RigaLog.h"

#include <QRegularExpression>

namespace numerella::casuale {

// Reads a line; an error in words when it is not of the documented form.
QString leggiRiga(const std::string& testo, RigaLetta& r)
{
    // Each number takes exactly two characters, either a space and a digit or two digits not
    // starting with 0, so it ranges from 0 to 99.
    static const QString numero = QStringLiteral("( \\d|[1-9]\\d)");
    // The three shapes are "a + b =  ?", " ? + a = s" and "a +  ? = s". Each fills exactly 12
    // characters; for example " 7 + 42 =  ?".
    static const QRegularExpression forme[3] = {
        QRegularExpression(QStringLiteral("^%1 \\+ %1 =  \\?$").arg(numero)),
        QRegularExpression(QStringLiteral("^ \\? \\+ %1 = %1$").arg(numero)),
        QRegularExpression(QStringLiteral("^%1 \\+  \\? = %1$").arg(numero)),
    };
    // The answer half is up to three spaces, up to three digits in brackets, a space or '*' mark,
    // a seconds field and " Tp". The seconds field is two spaces and a digit, a space and two or
    // more digits, or a space and a negative number.
    static const QRegularExpression risposta(
        QStringLiteral("^( {0,3})\\((\\d{0,3})\\)([ *])(  \\d| \\d{2,}| -\\d+) Tp$"));

    const QString riga = QString::fromStdString(testo);
    if (riga.size() < 12)
        return QStringLiteral("shorter than a question half");
    const QString domanda = riga.left(12);
    for (int f = 0; f < 3 && !r.forma; ++f) {
        const QRegularExpressionMatch m = forme[f].match(domanda);
        if (!m.hasMatch())
            continue;
        r.forma = f + 1;
        // trimmed removes the leading space, so " 7" reads as 7.
        r.numero1 = m.captured(1).trimmed().toLong();
        r.numero2 = m.captured(2).trimmed().toLong();
    }
    if (!r.forma)
        return QStringLiteral("no question half of a known shape");
    // Shape 1 asks for the sum. The other two shapes ask for the missing addend, which is sum
    // minus the shown addend: " ? + 42 = 50" gives 8.
    r.esatta = r.forma == 1 ? r.numero1 + r.numero2 : r.numero2 - r.numero1;
    if (r.esatta < 0)
        return QStringLiteral("an addend above its sum");
    // A question half on its own is a complete line.
    if (riga.size() == 12)
        return {};

    const QRegularExpressionMatch m = risposta.match(riga.mid(12));
    if (!m.hasMatch())
        return QStringLiteral("an answer half not of the documented form (or more than one)");
    r.risposta = true;
    const QString spazio = m.captured(1);
    r.data = m.captured(2);
    r.giusta = m.captured(3) == QLatin1String(" ");
    r.secondi = m.captured(4).trimmed().toLong();
    // With digits present, the spaces and digits must add up to 4, so the bracket always fills six
    // characters: "  (12)" is 2 spaces, 2 digits and 2 brackets. An empty bracket takes any
    // spacing from 0 to 3.
    if (!r.data.isEmpty() && spazio.size() != 4 - r.data.size())
        return QStringLiteral("the answer in brackets does not fill six characters");
    // A space mark means the answer was right. It must agree with comparing the bracketed text to
    // the expected result, so an empty answer can only carry '*'.
    if (r.giusta != (r.data == QString::number(r.esatta)))
        return QStringLiteral("marked %1 but the answer is %2")
            .arg(r.giusta ? QStringLiteral("right") : QStringLiteral("wrong"),
                 r.data == QString::number(r.esatta) ? QStringLiteral("right") : QStringLiteral("wrong"));
    // For answered lines with seconds from 0 to 99, the length is fixed: 12 + 6 (bracket) + 1
    // (mark) + 3 (seconds) + 3 (" Tp") = 25. Lines outside that range are not length-checked.
    const bool ordinaria = !r.data.isEmpty() && r.secondi >= 0 && r.secondi <= 99;
    if (ordinaria && riga.size() != 25)
        return QStringLiteral("an ordinary operation line of %1 characters instead of 25").arg(riga.size());
    return {};
}

// The action buttons of the exercise window, as bits.

} // namespace numerella::casuale
