// Cost of the review of facts: from a pupil's tries (200 practices, 8,000 answers) to the plan ready, and
// one question drawn (livello and visualizza) with and without a plan. The history is of range 2 (a few
// hundred facts) or range 6 (thousands); the practice is on range 2, so a range 6 plan is mostly facts
// the range cannot draw, which the draw skips one by one.
#include "core/Drill.h"
#include "core/Ripasso.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace numerella;

namespace {

class OrologioFermo : public Orologio
{
public:
    float secondi() override { return 36000.0f; }
    std::string data() override { return "11/12/26"; }
};

class SuonoMuto : public Suono
{
public:
    void riproduci(const std::string&) override {}
};

const long kOggi = giornoDi(2026, 12, 13);
constexpr int kPratiche = 200;

// 200 practices of 40 answers over the last 100 days, on the range of code fascia, every shape; one answer
// in five wrong, times from 1 to 8 seconds.
std::vector<TentativoFatto> storiaDiUnAlunno(int fascia)
{
    const Ricetta& x = fasciaDi(fascia)->ricetta;
    std::mt19937 g(7);
    std::uniform_int_distribution<int> a(x.base1, x.base1 + x.n1 - 1), b(x.base2, x.base2 + x.n2 - 1), forma(1, 3),
        cinque(0, 4);
    std::uniform_real_distribution<double> secondi(1.0, 8.0);
    std::vector<TentativoFatto> t;
    t.reserve(kPratiche * 40);
    for (int p = 0; p < kPratiche; ++p) {
        const long giorno = kOggi - (100 - p / 2);
        for (int k = 0; k < 40; ++k) {
            long primo, secondo;
            do {
                primo = a(g);
                secondo = b(g);
            } while (!ricettaAccetta(x, primo, secondo));
            t.push_back({{primo, secondo, forma(g)}, {cinque(g) != 0, secondi(g)}, giorno});
        }
    }
    return t;
}

void pianoDaiTentativi(benchmark::State& stato)
{
    const std::vector<TentativoFatto> t = storiaDiUnAlunno(int(stato.range(0)));
    std::size_t fatti = 0;
    for (auto _ : stato) {
        const PianoRipasso p = pianoRipasso(std::span<const TentativoFatto>(t), kOggi);
        fatti = p.fatti.size();
        benchmark::DoNotOptimize(p.fatti.data());
    }
    stato.counters["risposte"] = double(t.size());
    stato.counters["fatti_nel_piano"] = double(fatti);
}
BENCHMARK(pianoDaiTentativi)->Arg(2)->Arg(6)->ArgName("fascia_storia")->Unit(benchmark::kMillisecond);

// One question of a practice on range 2, every shape, operation 1 to 40 in turn (a new practice after the
// fortieth); with a plan, the review asked first. Argument 0: no plan; 2 or 6: the plan from that history.
void domanda(benchmark::State& stato)
{
    OrologioFermo orologio;
    CasualeMescolato caso;
    SuonoMuto suono;
    ContestoDrill c{orologio, caso, suono, "/p"};
    Modulo1 r;
    StatoOperativo s;
    r.Fascia = 2;
    r.FormaMin = 1;
    r.FormaMax = 3;
    std::optional<Ripasso> ripasso;
    if (stato.range(0) != 0) {
        const std::vector<TentativoFatto> t = storiaDiUnAlunno(int(stato.range(0)));
        ripasso.emplace(pianoRipasso(std::span<const TentativoFatto>(t), kOggi));
    }
    long numero = 0, daRipasso = 0, domande = 0;
    for (auto _ : stato) {
        numero = numero % 40 + 1;
        if (numero == 1 && ripasso)
            ripasso->nuovaPratica();
        r.NumeroOperazione = numero;
        const std::optional<Fatto> f = ripasso ? ripasso->prossimo(r, {}, caso) : std::nullopt;
        livello(r, c, f ? &*f : nullptr);
        visualizza(r, s, c, f ? f->forma : 0);
        daRipasso += f.has_value();
        ++domande;
        benchmark::DoNotOptimize(r.Somma);
    }
    stato.counters["quota_ripasso"] = domande ? double(daRipasso) / double(domande) : 0.0;
    stato.counters["fatti_nel_piano"] = ripasso ? double(ripasso->piano().fatti.size()) : 0.0;
}
BENCHMARK(domanda)->Arg(0)->Arg(2)->Arg(6)->ArgName("piano_da_fascia");

} // namespace

BENCHMARK_MAIN();
