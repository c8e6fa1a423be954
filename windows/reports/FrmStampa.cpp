/*
 * Shows the current practice's operation lines in a grid of labels, the four total-time cells, and
 * buttons to exit, print the sheet or open the certificate. Form_Load must run first: it chooses a
 * fixed-pitch font from the printers' list and stores it in m_font. Every later step checks that
 * field, and without a font the message is shown and the window stays empty. aggiorna copies lines
 * and times from the practice sheet into the labels, and leggiAlFuoco turns what is shown into the
 * buttons' spoken description. stampa builds a FoglioOperazioni from the same sheet and hands it
 * to the shared printing routine.
 */
#include "windows/reports/FrmStampa.h"

#include "windows/reports/FrmAttestato.h"

#include "core/Frasi.h"
#include "platform/Aspetto.h"
#include "platform/FoglioOperazioni.h"
#include "platform/GestoreFinestre.h"
#include "platform/Pulsante.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace numerella {

namespace {

const QColor kSfondo = rgb(128, 255, 255);
const QColor kCella = rgb(192, 255, 255);
const QColor kTestoRosso = rgb(192, 0, 0);

// Builds one of the four boxed cells; its placeholder "Tempo totale" is replaced by aggiorna with
// the exercise's time.
QLabel* tempoTotale(QWidget* genitore, const char* nome, double punti)
{
    QLabel* l = nuovaEtichetta(genitore, QString::fromLatin1(nome), QStringLiteral("Tempo totale"));
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setFont(arial(punti, true));
    coloraSfondo(l, kCella);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

FrmStampa::FrmStampa(Servizi& servizi) : Finestra(servizi, kNome)
{
    setWindowTitle(QStringLiteral("STAMPA DELLE OPERAZIONI"));
    impostaAreaClient(11910, 8340);
    coloraSfondo(this, kSfondo);
    coloraSfondo(area(), kSfondo);
    coloraTesto(area(), Qt::black);
    QWidget* a = area();

    Label5 = nuovaEtichetta(a, QStringLiteral("Label5"), QStringLiteral("E S E R C I Z I   E S E G U I T I "));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setFont(arial(15.75, true));
    coloraTesto(Label5, kTestoRosso);
    rendiTrasparente(Label5);
    disponi(Label5, 510, 210, 10725, 525);

    // Operation k goes to column (k−1)/kRighePerColonna and row (k−1)%kRighePerColonna. For
    // example k = 1 sits at (180, 900), each next row is 450 lower and each next column 2925 to
    // the right.
    for (int k = 1; k <= kOperazioniPerPratica; ++k) {
        const QByteArray nome = "LblOp" + QByteArray::number(k);
        QLabel* l = nuovaEtichetta(a, QString::fromLatin1(nome.constData()), QString(),
                                   {.descrizione = QStringLiteral("Operazione %1").arg(k)});
        l->setFont(fontDi(QStringLiteral("Courier"), 9.75));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        coloraSfondo(l, kCella);
        coloraTesto(l, kTestoRosso);
        const int c = (k - 1) / kRighePerColonna, r = (k - 1) % kRighePerColonna;
        disponi(l, 180 + 2925 * c, 900 + 450 * r, 2895, 435);
        // LblOp[k−1] holds operation k; aggiorna, leggiAlFuoco and ultimaRiga all rely on that
        // offset of one.
        LblOp.append(l);
    }

    Label1 = tempoTotale(a, "Label1", 9.75);
    Label2 = tempoTotale(a, "Label2", 9.75);
    Label3 = tempoTotale(a, "Label3", 9.75);
    Label4 = tempoTotale(a, "Label4", 8.25);

    Command1 = new Pulsante(QStringLiteral("Command1"), QStringLiteral("ESCI"), a);
    cmdStampaS = new Pulsante(QStringLiteral("cmdStampaS"), QStringLiteral("STAMPA LE OPERAZIONI"), a);
    Command2 = new Pulsante(QStringLiteral("Command2"), QStringLiteral("Visualizza attestato"), a);
    for (Pulsante* p : {Command1, cmdStampaS}) {
        p->setFont(arial(11.25, true));
        coloraSfondo(p, kSfondo);
    }
    Command2->setFont(arial(12, true));
    coloraSfondo(Command2, rgb(255, 192, 255));

    Label6 = nuovaEtichetta(a, QStringLiteral("Label6"), QString(),
                            {.descrizione = QStringLiteral("Font delle operazioni")});
    rendiTrasparente(Label6);

    disponi(a, {{"Label1", 510, 5520, 2475, 525},
                {"Label2", 3240, 5520, 2445, 525},
                {"Label3", 6000, 5520, 2475, 525},
                {"Label4", 8910, 5520, 2445, 525},
                {"Command1", 1650, 6390, 2955, 585},
                {"cmdStampaS", 4920, 6390, 2955, 585},
                {"Command2", 8190, 6390, 2955, 585},
                {"Label6", 90, 7980, 2565, 195}});

    QMenu* MnuFile = barraMenu()->addMenu(QStringLiteral("File"));
    MnuFile->setObjectName(QStringLiteral("MnuFile"));
    QAction* MnuEsci = MnuFile->addAction(QStringLiteral("Esci"));
    MnuEsci->setObjectName(QStringLiteral("MnuEsci"));

    // Before any data is loaded, the description holds only the title, since every operation label
    // still has an empty accessible name.
    leggiAlFuoco();

    connect(Command1, &QPushButton::clicked, this, &FrmStampa::Command1_Click);
    connect(cmdStampaS, &QPushButton::clicked, this, &FrmStampa::stampa);
    connect(Command2, &QPushButton::clicked, this, [this] { s.finestre.mostra<FrmAttestato>(); });
    connect(MnuEsci, &QAction::triggered, this, [this] { s.finestre.scarica(objectName()); });
}

QPoint FrmStampa::postoRiga(long i, long rigaBase)
{
    return postoRigaFoglio(i, rigaBase);
}

long FrmStampa::ultimaRiga(long numeroOperazione)
{
    // The count is capped at the number of labels: a NumeroOperazione of 50 with a smaller
    // kOperazioniPerPratica still stops at the last label, so LblOp is never indexed past its end.
    return qMin(numeroOperazione, long(kOperazioniPerPratica));
}

void FrmStampa::Form_Load()
{
    // With no fixed-pitch font, only the message is shown. m_font stays empty and aggiorna is
    // never reached, so the labels keep their design state.
    const QString font = fontPassoFisso(s.stampanti.elencoFont());
    if (font.isEmpty()) {
        s.messaggi.mostra(kSenzaFontPassoFisso);
        return;
    }
    m_font = font;
    Label6->setText(font);
    aggiorna();
}

void FrmStampa::aggiorna()
{
    // Without a fixed-pitch font the window shows nothing, and the print-out prints nothing either.
    if (m_font.isEmpty())
        return;
    const Modulo1& r = s.pratica.scheda();
    const long ultima = ultimaRiga(r.NumeroOperazione);
    // Courier New is drawn bold at 9 points, and any other fixed-pitch font plain at 10.
    const QFont carattere = m_font == QLatin1String("Courier New") ? fontDi(m_font, 9, true) : fontDi(m_font, 10);
    for (long k = 1; k <= ultima; ++k) {
        LblOp[k - 1]->setFont(carattere);
        LblOp[k - 1]->setText(QString::fromStdString(r.ElencoOperazioni(k)));
        // Read as a sentence, not sign by sign.
        LblOp[k - 1]->setAccessibleName(QString::fromStdString(fraseRigaOperazione(r.ElencoOperazioni(k))));
    }
    // Lines a new practice has not reached yet are empty again, in their design font.
    for (long k = std::max(ultima, 0L) + 1; k <= LblOp.size(); ++k) {
        LblOp[k - 1]->clear();
        LblOp[k - 1]->setAccessibleName(QString());
        LblOp[k - 1]->setFont(fontDi(QStringLiteral("Courier"), 9.75));
    }
    QLabel* tempi[kEserciziPerPratica] = {Label1, Label2, Label3, Label4};
    for (int k = 1; k <= kEserciziPerPratica; ++k)
        tempi[k - 1]->setText(QStringLiteral("Tempo totale:    ") + QString::fromStdString(r.TestoTempoEsercizio(k)) +
                              QStringLiteral(" sec."));
    // Rebuilt after the labels change, so the buttons' description matches the newly shown lines.
    leggiAlFuoco();
}

void FrmStampa::leggiAlFuoco()
{
    // The labels take no focus: a screen reader says what the window shows with whichever button the focus
    // lands on, and the pupil cuts it short with any key.
    QStringList frasi{Label5->accessibleName() + u'.'};
    // Only lines that aggiorna filled have an accessible name, so empty rows are skipped.
    for (int k = 1; k <= LblOp.size(); ++k)
        if (const QString frase = LblOp[k - 1]->accessibleName(); !frase.isEmpty())
            frasi << QStringLiteral("Operazione %1: %2.").arg(k).arg(frase);
    // Time and font sentences are added only once Form_Load has found a font, matching what
    // aggiorna shows.
    if (!m_font.isEmpty()) {
        const Modulo1& r = s.pratica.scheda();
        static const char* const kEsercizi[kEserciziPerPratica] = {"Primo", "Secondo", "Terzo", "Quarto"};
        for (int k = 1; k <= kEserciziPerPratica; ++k)
            if (const QString secondi = QString::fromStdString(r.TestoTempoEsercizio(k)).trimmed(); !secondi.isEmpty())
                frasi << QStringLiteral("%1 esercizio, tempo totale %2 secondi.")
                             .arg(QString::fromLatin1(kEsercizi[k - 1]), secondi);
        // Reads Label6's description followed by the chosen font name.
        frasi << Label6->accessibleDescription() + QStringLiteral(": ") + m_font + u'.';
    }
    const QString lettura = frasi.join(u' ');
    for (Pulsante* p : {Command1, cmdStampaS, Command2})
        p->setAccessibleDescription(lettura);
}

void FrmStampa::preparaStampa()
{
    // Puts the focus on the print button, so Enter or a screen reader starts from it.
    daiFuoco(cmdStampaS);
}

void FrmStampa::Command1_Click()
{
    // The shown times are forgotten before the window is unloaded.
    s.pratica.dimenticaTempiMostrati();
    s.finestre.scarica(objectName());
}

void FrmStampa::stampa()
{
    // The sheet that the teacher's program prints of the same practice.
    const Modulo1& r = s.pratica.scheda();
    FoglioOperazioni foglio;
    // Uses the same cap as aggiorna, so the print-out holds exactly the lines shown on screen.
    for (long k = 1; k <= ultimaRiga(r.NumeroOperazione); ++k)
        foglio.righe.append(QString::fromStdString(r.ElencoOperazioni(k)));
    for (long k = 1; k <= kEserciziPerPratica; ++k)
        foglio.tempi[std::size_t(k - 1)] = QString::fromStdString(r.TestoTempoEsercizio(k));
    // The shared routine receives the printer list and the message service, so printing problems
    // are reported through s.messaggi.
    stampaFoglioOperazioni(s.stampanti, s.messaggi, foglio);
}

} // namespace numerella
