/*
 * Offers three window actions on the open register: exporting one pupil's data, erasing all of a
 * pupil's data, and closing a school year. Each is a chain of requests sent through the
 * FiloRegistro that m_lettore returns, on m_turno, with a dialog from m_servizi between one answer
 * and the next request. The dialogs and the clock are reached only through m_servizi, filled in
 * the constructor. Each chain emits finita where it stops, and m_aggiorna follows each change
 * written to the register. The role in m_ruolo shapes permission messages and whether classes may
 * be moved up.
 */
#include "teacher/actions/AzioniDati.h"

#include "platform/FilePrivato.h"
#include "platform/Interfacce.h"
#include "teacher/actions/DatiAlunno.h"
#include "teacher/actions/FineAnno.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QStandardPaths>
#include <QStatusBar>

namespace numerella::docente {

namespace {

// This is the title of both the year choice and the question about erasing that year's practices.
const QString kTitoloAnno = QStringLiteral("Chiudi l'anno scolastico");
const QString kPassaggioAllaSegreteria =
    QStringLiteral("Il passaggio delle classi all'anno scolastico seguente spetta alla segreteria.");

// The school years of the register, the latest first, with the current one.
QStringList anniDelRegistro(AccessoAnagrafe& a, const QString& corrente)
{
    // The current year is listed even when the register holds nothing of it, and a failed read of
    // the years leaves only that one.
    QStringList anni{corrente};
    for (const QString& anno : a.anni().valoreO(QStringList{}))
        if (!anni.contains(anno))
            anni << anno;
    // Years written alike sort as text, so in descending order "2026/2027" comes before
    // "2025/2026".
    std::sort(anni.begin(), anni.end(), std::greater<>());
    return anni;
}

} // namespace

AzioniDati::AzioniDati(QMainWindow& finestra, Messaggi& messaggi, std::function<FiloRegistro*()> lettore,
                       std::function<void()> aggiorna)
    : QObject(&finestra), m_finestra(finestra), m_messaggi(messaggi), m_lettore(std::move(lettore)),
      m_aggiorna(std::move(aggiorna))
{
    // Returns the pupil chosen in DialogoAlunno, or std::nullopt when the dialog is cancelled.
    m_servizi.sceltaAlunno = [this](const QList<AlunnoDelRegistro>& alunni, const QString& titolo) {
        DialogoAlunno dialogo(alunni, titolo, &m_finestra);
        return dialogo.exec() == QDialog::Accepted ? dialogo.scelto() : std::nullopt;
    };
    m_servizi.cartella = [this](const QString& titolo, const QString& proposta) {
        return QFileDialog::getExistingDirectory(&m_finestra, titolo, proposta);
    };
    m_servizi.sceltaAnno = [this](const QStringList& anni, const QString& proposto) {
        // The proposed year is preselected, or the first one when it is missing from the list
        // (indexOf gives -1). A cancelled choice returns an empty string, which ends chiudiAnno.
        bool ok = false;
        const QString anno = QInputDialog::getItem(&m_finestra, kTitoloAnno, QStringLiteral("Anno scolastico:"), anni,
                                                   std::max<int>(0, anni.indexOf(proposto)), false, &ok);
        return ok ? anno : QString();
    };
    m_servizi.passaggio = [this](const QString& anno, const QList<ClasseDaPassare>& classi) {
        DialogoFineAnno dialogo(anno, classi, &m_finestra);
        return dialogo.exec() == QDialog::Accepted ? std::optional(dialogo.scelta()) : std::nullopt;
    };
    m_servizi.adesso = [] { return QDateTime::currentDateTime(); };

    // Each action is owned by this object, kept in m_azioni and runs one handler when triggered.
    auto azione = [this](const QString& testo, const QString& nome, void (AzioniDati::*gestore)()) {
        auto* a = new QAction(testo, this);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, gestore);
        m_azioni.append(a);
    };
    azione(QStringLiteral("Esporta i &dati dell'alunno..."), QStringLiteral("AzioneEsportaDatiAlunno"),
           &AzioniDati::esportaAlunno);
    azione(QStringLiteral("Cancella &tutti i dati dell'alunno..."), QStringLiteral("AzioneCancellaDatiAlunno"),
           &AzioniDati::cancellaDatiAlunno);
    azione(QStringLiteral("C&hiudi l'anno scolastico..."), QStringLiteral("AzioneChiudiAnno"), &AzioniDati::chiudiAnno);
}

FiloRegistro* AzioniDati::lettoreAncora()
{
    // The reader is asked for again at each later step. When there is none any more, finita is
    // emitted here, so the caller only returns.
    FiloRegistro* lettore = m_lettore();
    if (!lettore)
        emit finita();
    return lettore;
}

QString AzioniDati::nomeRuolo() const
{
    return m_ruolo ? m_ruolo->nome : QString();
}

void AzioniDati::stato(const QString& testo)
{
    // The report stays in the status bar for 15000 ms, fifteen seconds.
    m_finestra.statusBar()->showMessage(testo, 15000);
}

void AzioniDati::guasto(const ErroreRegistro& e, const QString& cosa)
{
    // A permission error is explained in terms of the role when one is known; any other error is
    // shown as its own text.
    if (e.tipo == ErroreRegistro::Tipo::Permesso && m_ruolo)
        m_messaggi.mostra(testoPermesso(m_ruolo->nome, cosa, e));
    else
        m_messaggi.mostra(e.testo + u'.');
}

void AzioniDati::scegliAlunno(const QString& titolo, std::function<void(const AlunnoDelRegistro&)> poi)
{
    // Unlike lettoreAncora, this first step also tells the user that no register is open.
    FiloRegistro* lettore = m_lettore();
    if (!lettore) {
        m_messaggi.mostra(QStringLiteral("Apri prima un registro."));
        emit finita();
        return;
    }
    using Elenco = std::pair<QList<AlunnoDelRegistro>, ErroreRegistro>;
    lettore->chiedi<Elenco>(
        m_turno,
        [](Accesso& a) {
            const auto alunni = a.anagrafe().alunni();
            return Elenco{alunni.valoreO({}), alunni.errore()};
        },
        [this, titolo, poi](const Elenco& r, const ErroreRegistro&) {
            // A read error, a register with no pupils or a cancelled choice fall through to
            // finita. A chosen pupil goes to `poi`, which then owns emitting finita.
            if (r.second) {
                guasto(r.second, QStringLiteral("leggere gli alunni"));
            } else if (r.first.isEmpty()) {
                m_messaggi.mostra(QStringLiteral("Il registro non ha alunni: aggiungili prima alle classi."));
            } else if (const auto alunno = m_servizi.sceltaAlunno(r.first, titolo)) {
                poi(*alunno);
                return;
            }
            emit finita();
        });
}

void AzioniDati::esportaAlunno()
{
    scegliAlunno(QStringLiteral("Esporta i dati dell'alunno"), [this](const AlunnoDelRegistro& alunno) {
        // The folder dialog starts in the user's documents, and an empty answer means it was
        // cancelled.
        const QString cartella =
            m_servizi.cartella(QStringLiteral("Cartella dei dati di %1").arg(alunno.chi()),
                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (cartella.isEmpty()) {
            emit finita();
            return;
        }
        using Dati = std::pair<std::optional<DatiIscritto>, ErroreRegistro>;
        FiloRegistro* lettore = lettoreAncora();
        if (!lettore)
            return;
        lettore->chiedi<Dati>(
            m_turno,
            [id = alunno.id](Accesso& a) {
                const auto dati = a.riservatezza().datiIscritto(id);
                return Dati{dati.valore(), dati.errore()};
            },
            [this, alunno, cartella](const Dati& d, const ErroreRegistro&) {
                // When the data could not be read, nothing is written.
                if (!d.first) {
                    guasto(d.second, QStringLiteral("leggere i dati di questo alunno"));
                    emit finita();
                    return;
                }
                QString errore;
                // salvaDatiAlunno writes a CSV and a PDF file; a non-empty errore means no success
                // is reported.
                const FileDatiAlunno file = salvaDatiAlunno(*d.first, alunno, cartella, m_servizi.adesso(), &errore);
                if (!errore.isEmpty()) {
                    m_messaggi.mostra(errore + u'.');
                } else {
                    stato(QStringLiteral("Dati di %1 esportati in %2: %3 e %4.")
                              .arg(alunno.chi(), QDir::toNativeSeparators(cartella), QFileInfo(file.csv).fileName(),
                                   QFileInfo(file.pdf).fileName()));
                    // What the role could not read is not in the files: the teacher is told, and who can.
                    if (!d.first->fuoriVista.vuota())
                        m_messaggi.mostra(testoEsportazioneParziale(alunno.chi(), d.first->fuoriVista, nomeRuolo()));
                }
                emit finita();
            });
    });
}

void AzioniDati::cancellaDatiAlunno()
{
    scegliAlunno(QStringLiteral("Cancella tutti i dati dell'alunno"), [this](const AlunnoDelRegistro& alunno) {
        // What goes is counted first, on what the role may read.
        using Conta = std::pair<std::optional<Cancellati>, ErroreRegistro>;
        FiloRegistro* lettore = lettoreAncora();
        if (!lettore)
            return;
        lettore->chiedi<Conta>(
            m_turno,
            [id = alunno.id](Accesso& a) {
                const auto dati = a.riservatezza().datiIscritto(id);
                // contaDati counts what the erase would remove, from the data the role can read,
                // and that count goes into the confirmation question.
                return dati ? Conta{contaDati(*dati), {}} : Conta{std::nullopt, dati.errore()};
            },
            [this, alunno](const Conta& c, const ErroreRegistro&) {
                if (!c.first) {
                    guasto(c.second, QStringLiteral("leggere i dati di questo alunno"));
                    emit finita();
                    return;
                }
                // The question names the pupil by the name to type when there is one, otherwise by
                // nome.
                const QString nome = alunno.nomeDaDigitare.isEmpty() ? alunno.nome : alunno.nomeDaDigitare;
                // Any answer other than Si ends the chain with nothing erased.
                if (m_messaggi.mostra(domandaCancellazione(nome, alunno.classe, *c.first, nomeRuolo()),
                                      Messaggi::SiNoInformazione,
                                      QStringLiteral("Cancella i dati dell'alunno")) != Messaggi::Si) {
                    emit finita();
                    return;
                }
                using Fatto = std::pair<std::optional<Cancellati>, ErroreRegistro>;
                FiloRegistro* lettore = lettoreAncora();
                if (!lettore)
                    return;
                lettore->chiedi<Fatto>(
                    m_turno,
                    [id = alunno.id](Accesso& a) {
                        const auto cancellati = a.riservatezza().cancellaIscritto(id);
                        return Fatto{cancellati.valore(), cancellati.errore()};
                    },
                    [this, alunno, chieste = c.first->pratiche](const Fatto& f, const ErroreRegistro&) {
                        if (!f.first) {
                            guasto(f.second, QStringLiteral("cancellare i dati di questo alunno"));
                        } else {
                            const Cancellati& n = *f.first;
                            QString resoconto = resocontoCancellazione(alunno.chi(), n, nomeRuolo());
                            // Rows in classes outside the role's reach stay, and the status line
                            // names them.
                            if (!n.rimasti.vuota())
                                resoconto += QStringLiteral(" Restano %1 che può cancellare la segreteria.")
                                                 .arg(cosaFuoriVista(n.rimasti));
                            stato(resoconto);
                            // Fewer erased than counted, for example 12 counted and 9 erased,
                            // brings testoLimitato's explanation for the role.
                            if (n.pratiche < chieste)
                                m_messaggi.mostra(testoLimitato(nomeRuolo(), chieste, n.pratiche));
                            m_aggiorna();
                        }
                        emit finita();
                    });
            });
    });
}

void AzioniDati::chiudiAnno()
{
    FiloRegistro* lettore = m_lettore();
    if (!lettore) {
        m_messaggi.mostra(QStringLiteral("Apri prima un registro."));
        emit finita();
        return;
    }
    // The current school year, derived from today's date through m_servizi, is proposed first.
    const QString corrente = annoScolastico(m_servizi.adesso().date());
    lettore->chiedi<QStringList>(
        m_turno, [corrente](Accesso& a) { return anniDelRegistro(a.anagrafe(), corrente); },
        [this, corrente](const QStringList& anni, const ErroreRegistro&) {
            // Cancelling the year skips the folder dialog, and an empty year or an empty folder
            // ends the chain.
            const QString anno = m_servizi.sceltaAnno(anni, corrente);
            const QString cartella =
                anno.isEmpty()
                    ? QString()
                    : m_servizi.cartella(QStringLiteral("Cartella dell'anno scolastico %1").arg(anno),
                                         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
            if (cartella.isEmpty()) {
                emit finita();
                return;
            }
            esportaAnno(anno, cartella);
        });
}

void AzioniDati::esportaAnno(const QString& anno, const QString& cartella)
{
    FiloRegistro* lettore = lettoreAncora();
    if (!lettore)
        return;
    lettore->chiedi<EsportazioneAnno>(
        m_turno, [anno, cartella](Letture& a) { return docente::esportaAnno(a, anno, cartella); },
        [this, cartella](EsportazioneAnno e, const ErroreRegistro&) {
            // The PDF lists are saved only after the export itself succeeded.
            if (e.errore.isEmpty())
                salvaElenchiPdf(e, cartella, m_servizi.adesso().date(), m_messaggi);
            // The chain goes on to erase and move classes up only when e.errore is still empty
            // here. QChar(13), a carriage return, separates the two sentences of the message.
            if (!e.errore.isEmpty()) {
                // Nothing is deleted that has not been kept first.
                m_messaggi.mostra(
                    QStringLiteral("L'anno scolastico %1 non si è potuto esportare: %2.").arg(e.anno, e.errore) +
                    QChar(13) + QStringLiteral("Non è stato cancellato nulla."));
                emit finita();
                return;
            }
            stato(QStringLiteral("Anno scolastico %1 esportato in %2: %3 file.")
                      .arg(e.anno, QDir::toNativeSeparators(cartella))
                      .arg(e.file.size()));
            // Each exported class is passed on with its number of pupils for the passage dialog.
            QList<ClasseDaPassare> classi;
            for (const ClasseDellAnno& c : std::as_const(e.classi))
                classi.append({c.classe, c.iscritti});
            cancellaAnno(e.anno, e.pratiche, classi);
        });
}

void AzioniDati::cancellaAnno(const QString& anno, qint64 pratiche, const QList<ClasseDaPassare>& classi)
{
    // A year with no practices has nothing to erase, so the question is skipped and the classes
    // are offered at once.
    if (pratiche <= 0) {
        offriPassaggio(anno, classi);
        return;
    }
    // The wording follows the count: 1 gives "la sua unica pratica" and 40 gives "le sue 40
    // pratiche". A role limited to its own classes is also told that the passage is the office's.
    const QString domanda = QStringLiteral("Le pratiche dell'anno scolastico %1 sono state esportate. Vuoi "
                                           "cancellare dal registro %2?")
                                .arg(anno, pratiche == 1 ? QStringLiteral("la sua unica pratica")
                                                         : QStringLiteral("le sue %1 pratiche").arg(pratiche)) +
                            QChar(13) + QStringLiteral("Le pratiche cancellate non si possono recuperare.") +
                            (soloLeProprieClassi() ? QChar(13) + kPassaggioAllaSegreteria : QString());
    // Declining the erase still offers the passage of the classes.
    if (m_messaggi.mostra(domanda, Messaggi::SiNoInformazione, kTitoloAnno) != Messaggi::Si) {
        offriPassaggio(anno, classi);
        return;
    }
    using Fatto = std::pair<std::optional<qint64>, ErroreRegistro>;
    FiloRegistro* lettore = lettoreAncora();
    if (!lettore)
        return;
    lettore->chiedi<Fatto>(
        m_turno,
        [anno](Accesso& a) {
            const auto cancellate = a.riservatezza().cancellaPraticheDellAnno(anno);
            return Fatto{cancellate.valore(), cancellate.errore()};
        },
        [this, anno, pratiche, classi](const Fatto& f, const ErroreRegistro&) {
            if (!f.first) {
                guasto(f.second, QStringLiteral("cancellare le pratiche dell'anno"));
                emit finita();
                return;
            }
            // The role's text is appended when a role is known; trimmed drops the trailing space
            // when it is not.
            stato((QStringLiteral("Cancellate %1 pratiche dell'anno scolastico %2. ").arg(*f.first).arg(anno) +
                   (m_ruolo ? testoSoloProprie(*m_ruolo) : QString()))
                      .trimmed());
            // Fewer practices erased than exported means the role reached only part of them.
            if (*f.first < pratiche)
                m_messaggi.mostra(testoLimitato(nomeRuolo(), pratiche, *f.first));
            m_aggiorna();
            offriPassaggio(anno, classi);
        });
}

bool AzioniDati::soloLeProprieClassi() const
{
    // With no role known this is false, and every class is treated as within reach.
    return m_ruolo && !m_ruolo->tutteLeClassi;
}

void AzioniDati::offriPassaggio(const QString& anno, const QList<ClasseDaPassare>& classi)
{
    // A teacher's role makes no year nor class: moving the classes up is the office's.
    if (soloLeProprieClassi()) {
        // The note is added only when there are classes to move, after any message already in the
        // status bar.
        if (!classi.isEmpty()) {
            const QString prima = m_finestra.statusBar()->currentMessage();
            stato(prima.isEmpty() ? kPassaggioAllaSegreteria : prima + u' ' + kPassaggioAllaSegreteria);
        }
        emit finita();
        return;
    }
    // With no classes no dialog opens; a cancelled dialog or one with no passaggi ends the chain.
    const std::optional<SceltaPassaggio> scelta = classi.isEmpty() ? std::nullopt : m_servizi.passaggio(anno, classi);
    if (!scelta || scelta->passaggi.isEmpty()) {
        emit finita();
        return;
    }
    using Fatto = std::pair<std::optional<QList<qint64>>, ErroreRegistro>;
    FiloRegistro* lettore = lettoreAncora();
    if (!lettore)
        return;
    lettore->chiedi<Fatto>(
        m_turno,
        [s = *scelta](Accesso& a) {
            // The chosen passaggi and esclusi go in one request.
            const auto nuove = a.riservatezza().passaAllAnnoSeguente(s.passaggi, s.esclusi);
            return Fatto{nuove.valore(), nuove.errore()};
        },
        [this, anno, s = *scelta](const Fatto& f, const ErroreRegistro&) {
            if (!f.first) {
                guasto(f.second, QStringLiteral("passare le classi all'anno seguente"));
            } else {
                QStringList nomi;
                // The answer holds only numbers, so the status line takes the new class names from
                // the choice and names them under the year after `anno`.
                for (const Passaggio& p : s.passaggi)
                    nomi << p.nuovoNome;
                stato(QStringLiteral("Classi dell'anno scolastico %1: %2.")
                          .arg(annoSeguente(anno), nomi.join(QStringLiteral(", "))));
                m_aggiorna();
            }
            emit finita();
        });
}

} // namespace numerella::docente
