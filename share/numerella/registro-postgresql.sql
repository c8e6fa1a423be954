-- The results register of NUMERELLA.1 on a school's PostgreSQL server, for a school that keeps roles
-- apart: run once, as the database's owner, in the database the PCs' settings name:
--     psql -d numerella -f /usr/share/numerella/registro-postgresql.sql
-- It makes the tables and views as the program itself would (schema version 2), and two roles:
--   numerella_pc          the lab's PCs: may only add practices (and read the schema's version);
--   numerella_insegnante  the teacher's program: may read and delete, never add or change.
-- Give each role a password afterwards (\password numerella_pc) and put it in the PCs' ~/.pgpass.
-- Running it again changes nothing.
BEGIN;

CREATE TABLE IF NOT EXISTS versione_schema (
    versione integer PRIMARY KEY,
    applicata timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS pratica (
    id uuid PRIMARY KEY, nome text NOT NULL, computer text NOT NULL,
    utente text NOT NULL, inizio text NOT NULL, fine text NOT NULL,
    fascia integer NOT NULL, modo text NOT NULL,
    completa integer NOT NULL CHECK (completa IN (0, 1)),
    risposte integer NOT NULL, esatte integer NOT NULL, voto integer NOT NULL,
    giudizio text NOT NULL, tempo1 bigint NOT NULL, tempo2 bigint NOT NULL,
    tempo3 bigint NOT NULL, tempo4 bigint NOT NULL,
    ricevuta timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS operazione (
    pratica uuid NOT NULL REFERENCES pratica(id) ON DELETE CASCADE,
    numero integer NOT NULL CHECK (numero BETWEEN 1 AND 40),
    primo bigint NOT NULL, secondo bigint NOT NULL, forma integer NOT NULL,
    attesa text NOT NULL, data text NOT NULL,
    esatta integer NOT NULL CHECK (esatta IN (0, 1)), secondi bigint NOT NULL,
    riga text NOT NULL, PRIMARY KEY (pratica, numero)
);

CREATE OR REPLACE VIEW pratiche AS
    SELECT id::text AS id, nome, computer, inizio, fine, fascia, modo, completa, risposte, esatte, voto, giudizio
    FROM pratica;
CREATE OR REPLACE VIEW operazioni AS
    SELECT pratica::text AS pratica, numero, primo, secondo, forma, attesa, data, esatta, secondi, riga
    FROM operazione;
CREATE INDEX IF NOT EXISTS pratica_inizio ON pratica (inizio);

INSERT INTO versione_schema (versione) VALUES (1), (2) ON CONFLICT (versione) DO NOTHING;

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numerella_pc') THEN
        CREATE ROLE numerella_pc LOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'numerella_insegnante') THEN
        CREATE ROLE numerella_insegnante LOGIN;
    END IF;
END
$$;

REVOKE ALL ON versione_schema, pratica, operazione, pratiche, operazioni FROM PUBLIC;
GRANT USAGE ON SCHEMA public TO numerella_pc, numerella_insegnante;
GRANT SELECT ON versione_schema TO numerella_pc, numerella_insegnante;
GRANT INSERT ON pratica, operazione TO numerella_pc;
GRANT SELECT, DELETE ON pratica, operazione TO numerella_insegnante;
GRANT SELECT ON pratiche, operazioni TO numerella_insegnante;

COMMIT;
