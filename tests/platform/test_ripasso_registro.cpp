// The review fed by the results register: a pupil's facts read on the register's worker when the name is
// accepted, and the plan made of them handed to the practice on the GUI thread; another name accepted
// before they arrive; a name with no answers; the facts of the school's server, where every PC's answers
// count, and those of the PC's store when the server stops answering.
#include "FakeCore.h"
#include "PraticheDiProva.h"
#include "ServerPostgres.h"
#include "core/Pratica.h"
#include "platform/RegistroRisultati.h"
#include "platform/RipassoDalRegistro.h"
#include "register/store/ArchivioLocale.h"
#include "register/store/ArchivioServer.h"
#include "register/worker/Scrittore.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace numerella;
using prova::praticaCon;

namespace {

const long kOggi = giornoDi(2026, 3, 10);

// Giulia: 3 + 4 = ? missed last, ? + 4 = 7 in progress, 7 + 5 = ? fluent. Marco: 7 + 5 = ? missed.
QList<PraticaRegistrata> pratiche()
{
    return {
        praticaCon(QStringLiteral("Giulia"), QStringLiteral("2026-03-01T09:00:00+01:00"),
                   {{3, 4, 1, true, 1000}, {7, 5, 1, true, 2100}, {3, 4, 2, true, 5000}}),
        praticaCon(QStringLiteral(" giulia "), QStringLiteral("2026-03-02T10:00:00+01:00"),
                   {{7, 5, 1, true, 2000}, {3, 4, 1, false, 900}}),
        praticaCon(QStringLiteral("Marco"), QStringLiteral("2026-03-04T08:00:00+01:00"), {{7, 5, 1, false, 100}}),
    };
}
const std::vector<Fatto> kPianoDiGiulia{{3, 4, 1}, {3, 4, 2}};
const std::vector<Fatto> kPianoDiMarco{{7, 5, 1}};

// A practice with its register and review, as the program makes them when both are on.
struct Banco
{
    explicit Banco(const ConfigurazioneRegistro& conf)
        : registro([conf] { return avviaScrittore(conf); }),
          ripasso(pratica, registro, ImpostazioniRipasso{true, 40}, 3.0, [] { return kOggi; })
    {
        pratica.aggiungiOsservatore(registro);
        pratica.aggiungiOsservatore(ripasso);
        ripasso.pianoConsegnato = [this](const PianoRipasso& p) { piani.append(p.fatti); };
    }
    ~Banco() { registro.termina(5000); }

    // Returns once the register's worker has answered every request made before: it answers them in order,
    // and its answers reach the GUI thread in order.
    void attendiIlRegistro()
    {
        bool fatto = false;
        registro.chiediFatti({}, 3.0, [&](auto) {
            QMetaObject::invokeMethod(
                &contesto, [&] { fatto = true; }, Qt::QueuedConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(fatto, 30000);
    }
    std::vector<Fatto> pianoInUso() const
    {
        return pratica.pianoRipasso() ? pratica.pianoRipasso()->fatti : std::vector<Fatto>{};
    }

    Modulo1 scheda;
    prova::OrologioFinto orologio;
    prova::CasualeFinto caso;
    prova::SuonoFinto suono;
    Pratica pratica{scheda, {orologio, caso, suono, ""}};
    RegistroRisultati registro;
    RipassoDalRegistro ripasso;
    QObject contesto;
    QList<std::vector<Fatto>> piani;
};

} // namespace

class TestRipassoRegistro : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_cartella.emplace();
        m_file = m_cartella->filePath(QStringLiteral("registro.sqlite"));
    }

    void pianoDalloStoreDelPc()
    {
        scriviSulPc(pratiche());
        Banco b({m_file, 0, {}});
        QCOMPARE(b.pratica.pianoRipasso(), nullptr);
        b.pratica.impostaNome(" GIULIA");
        QTRY_COMPARE_WITH_TIMEOUT(b.piani.size(), 1, 30000);
        QCOMPARE(b.piani.constFirst(), kPianoDiGiulia);
        QCOMPARE(b.pianoInUso(), kPianoDiGiulia);
        QCOMPARE(b.pratica.pianoRipasso()->quota, 40);
    }

    // Another pupil's name takes the review away at once; a plan overtaken by a later name never arrives;
    // a name with no answers leaves the practice drawn as always.
    void altroNome()
    {
        scriviSulPc(pratiche());
        Banco b({m_file, 0, {}});
        b.pratica.impostaNome("Giulia");
        QTRY_COMPARE_WITH_TIMEOUT(b.piani.size(), 1, 30000);
        b.pratica.impostaNome("Marco");
        QCOMPARE(b.pratica.pianoRipasso(), nullptr);
        b.pratica.impostaNome("Giulia");
        b.pratica.impostaNome("Marco");
        b.attendiIlRegistro();
        QCOMPARE(b.piani, (QList<std::vector<Fatto>>{kPianoDiGiulia, kPianoDiMarco}));
        QCOMPARE(b.pianoInUso(), kPianoDiMarco);

        b.pratica.impostaNome("Anna");
        b.attendiIlRegistro();
        QCOMPARE(b.pratica.pianoRipasso(), nullptr);
        QCOMPARE(b.piani.size(), 2);
    }

    // Giulia's answers on the server (from other PCs) make her plan; once the server stops, her answers on
    // this PC make it.
    void dalServerPoiDalPc()
    {
        prova::ServerPostgres server;
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY2(server.psqlFile(QStringLiteral(NUMERELLA_SCRIPT_SQL)), qPrintable(server.errore()));
        {
            ArchivioServer s;
            QVERIFY2(s.apri(server.configurazione()), qPrintable(s.errore()));
            for (const PraticaRegistrata& p : pratiche())
                QVERIFY2(s.invia(p), qPrintable(s.errore()));
        }
        // On this PC Giulia has only missed ? + 5 = 12.
        scriviSulPc({praticaCon(QStringLiteral("Giulia"), QStringLiteral("2026-03-05T09:00:00+01:00"),
                                {{7, 5, 2, false, 4000}})});
        Banco b({m_file, 0, server.configurazione(QStringLiteral("numerella_pc"))});
        b.pratica.impostaNome("Giulia");
        QTRY_COMPARE_WITH_TIMEOUT(b.piani.size(), 1, 30000);
        QCOMPARE(b.piani.constLast(), kPianoDiGiulia);

        QVERIFY2(server.ferma(), qPrintable(server.errore()));
        b.pratica.impostaNome("Giulia");
        QTRY_COMPARE_WITH_TIMEOUT(b.piani.size(), 2, 30000);
        QCOMPARE(b.piani.constLast(), (std::vector<Fatto>{{7, 5, 2}}));
    }

private:
    void scriviSulPc(const QList<PraticaRegistrata>& lista)
    {
        ArchivioLocale a;
        QVERIFY2(a.apri(m_file), qPrintable(a.errore()));
        for (const PraticaRegistrata& p : lista)
            QVERIFY2(a.scrivi(p), qPrintable(a.errore()));
    }

    std::optional<QTemporaryDir> m_cartella;
    QString m_file;
};

QTEST_GUILESS_MAIN(TestRipassoRegistro)
#include "test_ripasso_registro.moc"
