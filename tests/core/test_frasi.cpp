// Numbers as Italian words and the sentences a voice says of the exercise.
#include "core/Frasi.h"
#include "core/NumeriInLettere.h"
#include "core/Scelte.h"

#include <QTest>

using namespace numerella;

namespace {

// Every number from 0 to 99, written out by hand: every addend and sum the ranges can show is among them.
const char* const kParole[100] = {"zero",
                                  "uno",
                                  "due",
                                  "tre",
                                  "quattro",
                                  "cinque",
                                  "sei",
                                  "sette",
                                  "otto",
                                  "nove",
                                  "dieci",
                                  "undici",
                                  "dodici",
                                  "tredici",
                                  "quattordici",
                                  "quindici",
                                  "sedici",
                                  "diciassette",
                                  "diciotto",
                                  "diciannove",
                                  "venti",
                                  "ventuno",
                                  "ventidue",
                                  "ventitré",
                                  "ventiquattro",
                                  "venticinque",
                                  "ventisei",
                                  "ventisette",
                                  "ventotto",
                                  "ventinove",
                                  "trenta",
                                  "trentuno",
                                  "trentadue",
                                  "trentatré",
                                  "trentaquattro",
                                  "trentacinque",
                                  "trentasei",
                                  "trentasette",
                                  "trentotto",
                                  "trentanove",
                                  "quaranta",
                                  "quarantuno",
                                  "quarantadue",
                                  "quarantatré",
                                  "quarantaquattro",
                                  "quarantacinque",
                                  "quarantasei",
                                  "quarantasette",
                                  "quarantotto",
                                  "quarantanove",
                                  "cinquanta",
                                  "cinquantuno",
                                  "cinquantadue",
                                  "cinquantatré",
                                  "cinquantaquattro",
                                  "cinquantacinque",
                                  "cinquantasei",
                                  "cinquantasette",
                                  "cinquantotto",
                                  "cinquantanove",
                                  "sessanta",
                                  "sessantuno",
                                  "sessantadue",
                                  "sessantatré",
                                  "sessantaquattro",
                                  "sessantacinque",
                                  "sessantasei",
                                  "sessantasette",
                                  "sessantotto",
                                  "sessantanove",
                                  "settanta",
                                  "settantuno",
                                  "settantadue",
                                  "settantatré",
                                  "settantaquattro",
                                  "settantacinque",
                                  "settantasei",
                                  "settantasette",
                                  "settantotto",
                                  "settantanove",
                                  "ottanta",
                                  "ottantuno",
                                  "ottantadue",
                                  "ottantatré",
                                  "ottantaquattro",
                                  "ottantacinque",
                                  "ottantasei",
                                  "ottantasette",
                                  "ottantotto",
                                  "ottantanove",
                                  "novanta",
                                  "novantuno",
                                  "novantadue",
                                  "novantatré",
                                  "novantaquattro",
                                  "novantacinque",
                                  "novantasei",
                                  "novantasette",
                                  "novantotto",
                                  "novantanove"};

// Builds the record a question is read from. Somma is a1 + a2 for shape 1 and a2 otherwise: 7 and
// 5 give 12 in shape 1 and 5 in shape 3. The rows below show the sentence still says a1 + a2 as
// the sum in every shape, so 5 and 7 in shape 2 read "fa dodici".
Modulo1 domanda(long a1, long a2, int forma)
{
    Modulo1 r;
    r.Addendo1 = a1;
    r.Addendo2 = a2;
    r.Forma = std::int16_t(forma);
    r.Somma = std::int16_t(forma == 1 ? a1 + a2 : a2);
    return r;
}

} // namespace

class TestFrasi : public QObject
{
    Q_OBJECT

private slots:
    // The ranges show addends and sums from 0 to at most 99, each said with the word of the table.
    void numeriDelleFasce()
    {
        long massimo = 0;
        for (const Fascia& f : kFasce) {
            const Ricetta& x = f.ricetta;
            // The largest addend of a recipe that draws n values from base is n - 1 + base; a
            // recipe with n = 10 and base = 1 reaches 10. The largest sum, massima, is taken into
            // account as well.
            massimo = std::max({massimo, long(x.n1 - 1 + x.base1), long(x.n2 - 1 + x.base2), x.massima});
            QVERIFY(x.base2 >= 0 && x.base1 >= 0);
        }
        // Every number a range shows is at most 99 and never negative, so kParole covers all of
        // them and the loop checks each one word for word.
        QVERIFY(massimo <= 99);
        for (long n = 0; n <= 99; ++n)
            QCOMPARE(QString::fromStdString(numeroInLettere(n)), QString::fromUtf8(kParole[n]));
    }

    // Above 99 the hundreds word is joined to the rest. Cento loses its final vowel before otto
    // and ottanta (centotto, centottanta), and tre takes an accent at the end (centotré). From
    // 1000 upward, and below 0, the number comes back in digits.
    void centinaia_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("parola");
        QTest::addRow("100") << 100 << "cento";
        QTest::addRow("101") << 101 << "centouno";
        QTest::addRow("103") << 103 << "centotré";
        QTest::addRow("108") << 108 << "centotto";
        QTest::addRow("111") << 111 << "centoundici";
        QTest::addRow("180") << 180 << "centottanta";
        QTest::addRow("188") << 188 << "centottantotto";
        QTest::addRow("200") << 200 << "duecento";
        QTest::addRow("221") << 221 << "duecentoventuno";
        QTest::addRow("313") << 313 << "trecentotredici";
        QTest::addRow("580") << 580 << "cinquecentottanta";
        QTest::addRow("703") << 703 << "settecentotré";
        QTest::addRow("999") << 999 << "novecentonovantanove";
        QTest::addRow("oltre") << 1000 << "1000";
        QTest::addRow("negativo") << -3 << "-3";
    }
    void centinaia()
    {
        QFETCH(int, numero);
        QFETCH(QString, parola);
        QCOMPARE(QString::fromStdString(numeroInLettere(numero)), parola);
    }

    // Shape 1 asks for the sum, shape 2 for the first addend and shape 3 for the second. The
    // sentence starts with a capital whichever word comes first, and shape 0 gives an empty
    // sentence.
    void domande_data()
    {
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("a2");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("frase");
        QTest::addRow("somma") << 7 << 5 << 1 << "Quanto fa sette più cinque?";
        QTest::addRow("primo addendo") << 5 << 7 << 2 << "Quale numero più cinque fa dodici?";
        QTest::addRow("secondo addendo") << 7 << 5 << 3 << "Sette più quale numero fa dodici?";
        QTest::addRow("zero sommato") << 1 << 0 << 1 << "Quanto fa uno più zero?";
        QTest::addRow("zero da trovare") << 9 << 0 << 3 << "Nove più quale numero fa nove?";
        QTest::addRow("la somma più grande") << 49 << 49 << 1 << "Quanto fa quarantanove più quarantanove?";
        // Compounds with otto and uno drop the vowel of the tens (ventotto, quarantotto, ventuno,
        // ottantuno), both as an addend and as the sum.
        QTest::addRow("otto elisi") << 28 << 20 << 2 << "Quale numero più ventotto fa quarantotto?";
        QTest::addRow("uno eliso") << 21 << 60 << 3 << "Ventuno più quale numero fa ottantuno?";
        QTest::addRow("nessuna forma") << 3 << 4 << 0 << "";
    }
    void domande()
    {
        QFETCH(int, a1);
        QFETCH(int, a2);
        QFETCH(int, forma);
        QFETCH(QString, frase);
        QCOMPARE(QString::fromStdString(fraseDomanda(domanda(a1, a2, forma))), frase);
    }

    // The same questions with their numbers in digits, as a screen reader gets them.
    void domandeInCifre_data()
    {
        // These rows pass Numeri::InCifre, so the numbers stay in digits. A question that starts
        // with a number starts with the digit, and no word is capitalised.
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("a2");
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("frase");
        QTest::addRow("somma") << 7 << 5 << 1 << "Quanto fa 7 più 5?";
        QTest::addRow("primo addendo") << 5 << 7 << 2 << "Quale numero più 5 fa 12?";
        QTest::addRow("secondo addendo") << 7 << 5 << 3 << "7 più quale numero fa 12?";
        QTest::addRow("zero da trovare") << 9 << 0 << 3 << "9 più quale numero fa 9?";
        QTest::addRow("nessuna forma") << 3 << 4 << 0 << "";
    }
    void domandeInCifre()
    {
        QFETCH(int, a1);
        QFETCH(int, a2);
        QFETCH(int, forma);
        QFETCH(QString, frase);
        QCOMPARE(QString::fromStdString(fraseDomanda(domanda(a1, a2, forma), Numeri::InCifre)), frase);
    }

    // Captions spelled letter by letter are read as their words; every other caption is left as it is.
    void didascalie_data()
    {
        // A caption counts as spelled when its letters are separated by single blanks. Three
        // blanks mark a break between words, a trailing blank is dropped, and only the first
        // letter of the caption stays a capital.
        QTest::addColumn<QString>("didascalia");
        QTest::addColumn<QString>("parole");
        QTest::addRow("due parole") << "N u o v a   s o t t r a z i o n e"
                                    << "Nuova sottrazione";
        QTest::addRow("blank in fondo") << "V e r i f i c a "
                                        << "Verifica";
        QTest::addRow("maiuscole") << "E S C I"
                                   << "Esci";
        QTest::addRow("maiuscole, due parole") << "E S E R C I Z I   E S E G U I T I "
                                               << "Esercizi eseguiti";
        // Captions with words of several letters, even mixed with single letters or signs, come
        // back unchanged with every blank kept. So does a lone sign.
        QTest::addRow("parole intere") << "Nuovo esercizio"
                                       << "Nuovo esercizio";
        QTest::addRow("parole con molti blank") << "   IMMETTI   IL  TUO  NOME"
                                                << "   IMMETTI   IL  TUO  NOME";
        QTest::addRow("parola e lettere") << "NUMERELLA . 1 "
                                          << "NUMERELLA . 1 ";
        QTest::addRow("un solo segno") << " ? "
                                       << " ? ";
        QTest::addRow("vuota") << ""
                               << "";
    }
    void didascalie()
    {
        QFETCH(QString, didascalia);
        QFETCH(QString, parole);
        QCOMPARE(QString::fromStdString(paroleDellaDidascalia(didascalia.toStdString())), parole);
    }

    // A line of the operation log as a screen reader says it: the question in words around its numbers, the
    // answer, whether it was right and its seconds; a question not answered yet alone; anything else as it is.
    void righeDelRegistro_data()
    {
        // A log line holds the first addend, the second addend and the sum, with ? for the unknown
        // one. Then come the answer in parentheses, * when it was wrong, the seconds and Tp. The
        // padding blanks do not reach the sentence, and wide numbers such as (115)*120 fill them.
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("frase");
        // The unknown is said as "quale numero", so a ? in the place of the sum reads "fa quale
        // numero". A capital is added only when the sentence starts with the unknown.
        QTest::addRow("somma esatta") << " 3 +  4 =  ?   (7)   4 Tp"
                                      << "3 più 4 fa quale numero, risposta 7, esatta, 4 secondi";
        QTest::addRow("primo addendo errato") << " ? +  5 = 12   (6)*  3 Tp"
                                              << "Quale numero più 5 fa 12, risposta 6, errata, 3 secondi";
        QTest::addRow("secondo addendo, tempo lungo") << "12 +  ? = 17 (115)*120 Tp"
                                                      << "12 più quale numero fa 17, risposta 115, errata, 120 secondi";
        // A line without the answer part is a question still on screen, and only the question is
        // read. An empty line, or a line of any other form, comes back unchanged.
        QTest::addRow("domanda in corso") << " 9 +  ? = 18"
                                          << "9 più quale numero fa 18";
        QTest::addRow("vuota") << ""
                               << "";
        QTest::addRow("altro") << "Tempo totale:     57 sec."
                               << "Tempo totale:     57 sec.";
    }
    void righeDelRegistro()
    {
        QFETCH(QString, riga);
        QFETCH(QString, frase);
        QCOMPARE(QString::fromStdString(fraseRigaOperazione(riga.toStdString())), frase);
    }

    // An outcome spelled letter by letter is read as one word, with only its first letter a
    // capital.
    void esiti()
    {
        QCOMPARE(QString::fromStdString(fraseEsito("E S A T T O")), QStringLiteral("Esatto"));
        QCOMPARE(QString::fromStdString(fraseEsito("E R R A T O")), QStringLiteral("Errato"));
    }

    void testi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("frase");
        // Character 13, a carriage return, is the line break these texts use.
        const QString a_capo(QChar(13));
        // Each break ends a sentence, and the blanks around it collapse to one. A line already
        // ending with a period gets no second one, 4 is said as quattro, and a word in capitals
        // such as NO is lowered.
        QTest::addRow("fine della pratica")
            << "Hai eseguito 4 esercizi.      " + a_capo + a_capo + "Vuoi visualizzare le operazioni eseguite?" +
                   a_capo + "(Se rispondi NO l'esercizio sarà perso)"
            << "Hai eseguito quattro esercizi. Vuoi visualizzare le operazioni eseguite? (Se rispondi no "
               "l'esercizio sarà perso)";
        // The last line gets no period added, and signs such as (!) stay as they are.
        QTest::addRow("giudizio") << "SUFFICIENTE (!)"
                                  << "Sufficiente (!)";
        // A line without a period gets one before the next line. The leading blank and the run of
        // blanks go, 10 becomes dieci, and each sentence starts with a capital.
        QTest::addRow("righe senza punto") << " voto  10" + a_capo + "OTTIMO"
                                           << "Voto dieci. Ottimo";
        // A text of only a break and blanks gives an empty sentence.
        QTest::addRow("vuoto") << a_capo + "  "
                               << "";
    }
    void testi()
    {
        QFETCH(QString, testo);
        QFETCH(QString, frase);
        QCOMPARE(QString::fromStdString(fraseTesto(testo.toStdString())), frase);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestFrasi)
#include "test_frasi.moc"
