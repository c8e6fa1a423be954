// registro-postgresql.sql, written from the migrations the program itself runs on a server.
#include "register/store/Schema.h"

namespace numerella {

namespace {

const QString kIntestazione = QStringLiteral(
    "-- The results register of NUMERELLA.1 on a school's PostgreSQL server, for a school that keeps roles\n"
    "-- apart: run once, as the database's owner, in the database the PCs' settings name:\n"
    "--     psql -d numerella -f /usr/share/numerella/registro-postgresql.sql\n"
    "-- and again after each update of the program. It makes the tables and views as the program itself\n"
    "-- would (schema version %1), and three roles:\n"
    "--   numerella_pc          the lab's PCs (a login): may only add practices, read the schema's version\n"
    "--                         and ask ripasso_alunno() for the facts a name has due for review today;\n"
    "--   numerella_insegnante  the teachers' group role (no login): may read and delete whole practices,\n"
    "--                         never add or change them; a pupil's name to type is all it changes;\n"
    "--   numerella_segreteria  the school's office: years, classes, pupils, which teacher has which class\n"
    "--                         (table docente_classe), every practice to read and erase.\n"
    "-- Each teacher logs in with a role of their own, member of numerella_insegnante, named in\n"
    "-- docente_classe for their classes; row-level security shows them those classes' practices and pupils,\n"
    "-- and the practices of names no pupil has yet:\n"
    "--     CREATE ROLE maria LOGIN IN ROLE numerella_insegnante;\n"
    "--     INSERT INTO docente_classe SELECT 'maria', id FROM classe WHERE anno = '2026/2027' AND nome = '2A';\n"
    "-- The office's staff likewise: CREATE ROLE segreteria1 LOGIN IN ROLE numerella_segreteria;\n"
    "-- Give each login role a password afterwards (\\password numerella_pc) and put the PCs' in their ~/.pgpass.\n"
    "-- Running it again changes nothing.\n"
    "--\n"
    "-- This file is made from the program's migrations when it is built: do not edit it.\n"
    "\\set ON_ERROR_STOP on\n"
    "BEGIN;\n\n"
    "DO $ruoli$\n"
    "BEGIN\n"
    "    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numerella_pc') THEN\n"
    "        CREATE ROLE numerella_pc LOGIN;\n"
    "    END IF;\n"
    "    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numerella_insegnante') THEN\n"
    "        CREATE ROLE numerella_insegnante NOLOGIN;\n"
    "    END IF;\n"
    "    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numerella_segreteria') THEN\n"
    "        CREATE ROLE numerella_segreteria NOLOGIN;\n"
    "    END IF;\n"
    "END\n"
    "$ruoli$;\n\n"
    "CREATE TABLE IF NOT EXISTS versione_schema (versione integer PRIMARY KEY,"
    " applicata timestamptz NOT NULL DEFAULT now());\n");

// A statement as a dollar-quoted literal whose tag it does not contain.
QString letterale(const QString& sql)
{
    QString tag = QStringLiteral("$istruzione$");
    for (int i = 1; sql.contains(tag); ++i)
        tag = QStringLiteral("$istruzione%1$").arg(i);
    return tag + sql + tag;
}

} // namespace

QString scriptPostgres()
{
    QString script = kIntestazione.arg(versioneSchema());
    const QList<QStringList>& passi = migrazioniPostgres();
    for (int n = 1; n <= int(passi.size()); ++n) {
        script += QStringLiteral("\n-- Version %1.\nDO $migrazione$\nBEGIN\n"
                                 "    IF EXISTS (SELECT FROM versione_schema WHERE versione = %1) THEN\n"
                                 "        RETURN;\n    END IF;\n")
                      .arg(n);
        for (const QString& sql : passi.at(n - 1))
            script += QStringLiteral("    EXECUTE %1;\n").arg(letterale(sql));
        // The program gives the practices already there their key with Unicode's case folding; here the
        // database's lower case, which agrees with it on the names pupils type.
        if (migrazioni().at(n - 1).chiavi)
            script += QStringLiteral("    UPDATE pratica SET alunno = lower(btrim(nome)) WHERE alunno = '';\n");
        script +=
            QStringLiteral("    INSERT INTO versione_schema (versione) VALUES (%1);\nEND\n$migrazione$;\n").arg(n);
    }
    return script + QStringLiteral("\nCOMMIT;\n");
}

} // namespace numerella
