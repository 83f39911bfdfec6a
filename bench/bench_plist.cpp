// Property-list reading speed: our reader (XML to a tree of Values) against
// libplist's plist_from_xml (Debian's libplist-dev; to a tree of plist nodes)
// and against pugixml parsing the same text and nothing more (the XML parse
// alone, default options). On every property list the game ships, and on a
// generated sprite-sheet-like list of about 10 MB. Texts are read into memory
// first; each reader makes its whole tree and then frees it.
//
// libplist is measured when the program is built with GLIMMER_HAVE_LIBPLIST
// defined and linked with libplist-2.0.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/Value.h"

#ifdef GLIMMER_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

namespace {

// main fills both lists before it registers the benchmarks, which keep pointers to them. They are
// globals so that those pointers stay good, and nothing changes them once timing has begun.
std::vector<std::string> shipped;    // every .plist under Resources/
std::vector<std::string> generated;  // one list of about 10 MB

// The directory walk gives no fixed order of files, which does not matter here: a pass reads all
// the texts, and only their total size and time are reported.
std::vector<std::string> readShipped() {
    std::vector<std::string> texts;
    const std::filesystem::path root = std::string(GLIMMER_SOURCE_DIR) + "/Resources";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The comparison is of the exact extension, dot and lower case included.
        if (entry.path().extension() != ".plist")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return texts;
}

// A sprite sheet's layout with as many frames as make about `bytes` of text.
std::string generate(size_t bytes) {
    engine::ValueDict frames;
    std::string text;
    // The whole document is written out again after each batch of 1,000 frames, because only the
    // finished text tells its size. The result is therefore at least `bytes` long and may run over
    // by up to a batch. Both loops advance i, so the batches are 0 to 999, 1001 to 2000 and so on:
    // a number is skipped between batches but none repeats, and the frame names stay distinct.
    for (int i = 0; text.size() < bytes; ++i) {
        for (int k = 0; k < 1000; ++k, ++i) {
            // The remainders keep the corner within the sheet size given in the metadata: frame
            // 2050 gets {{2,2},{64,48}}.
            const std::string rect =
                "{{" + std::to_string(i % 2048) + "," + std::to_string(i % 1024) + "},{64,48}}";
            engine::ValueDict frame;
            frame.set("frame", engine::Value(rect));
            frame.set("offset", engine::Value("{0,0}"));
            // With strings, a boolean, an integer and a real in each frame, the readers have to
            // convert several kinds of value, not just copy text.
            frame.set("rotated", engine::Value(i % 3 == 0));
            frame.set("sourceColorRect", engine::Value("{{0,0},{64,48}}"));
            frame.set("sourceSize", engine::Value("{64,48}"));
            frame.set("order", engine::Value(static_cast<int64_t>(i)));
            frame.set("scale", engine::Value(0.25 + i * 1e-4));
            frames.set("F-Item number " + std::to_string(i), engine::Value(std::move(frame)));
        }
        engine::ValueDict root;
        // Copied rather than moved like the other dictionaries, since the next batch adds to the
        // same frames.
        root.set("frames", engine::Value(frames));
        engine::ValueDict metadata;
        metadata.set("format", engine::Value(static_cast<int64_t>(2)));
        metadata.set("textureFileName", engine::Value("sheet.png"));
        metadata.set("size", engine::Value("{2048,1024}"));
        root.set("metadata", engine::Value(std::move(metadata)));
        text = *engine::PlistWriter::write(engine::Value(std::move(root)));
    }
    return text;
}

size_t totalBytes(const std::vector<std::string>& texts) {
    size_t n = 0;
    for (const std::string& t : texts)
        n += t.size();
    return n;
}

// One iteration is a pass over the whole set, so the time measured belongs to all the texts
// together. `read` must also free what it builds before it returns, or the readers would not be
// compared on equal work.
template <class Read>
void measure(benchmark::State& state, const std::vector<std::string>& texts, Read read) {
    for (auto _ : state) {
        for (const std::string& t : texts)
            read(t);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes(texts)));
}

// The tree is freed when `result` goes out of scope, inside the timed call. A text that fails to
// parse aborts the program, so a quick failure cannot pass for a fast read.
void ours(benchmark::State& state, const std::vector<std::string>* texts) {
    measure(state, *texts, [](const std::string& t) {
        engine::PlistResult result = engine::PlistReader::parse(std::string_view(t), "bench");
        benchmark::DoNotOptimize(result.value);
        if (!result.ok())
            std::abort();
    });
}

void pugixmlAlone(benchmark::State& state, const std::vector<std::string>* texts) {
    measure(state, *texts, [](const std::string& t) {
        pugi::xml_document document;
        // load_buffer parses a copy of its own, which leaves the text intact for the next pass;
        // making that copy is part of the time.
        const pugi::xml_parse_result parsed = document.load_buffer(t.data(), t.size());
        if (!parsed)
            std::abort();
        benchmark::DoNotOptimize(document.first_child());
    });
}

#ifdef GLIMMER_HAVE_LIBPLIST
void libplist(benchmark::State& state, const std::vector<std::string>* texts) {
    measure(state, *texts, [](const std::string& t) {
        // Stays null if the parse yields no tree, which the check below relies on.
        plist_t root = nullptr;
        plist_from_xml(t.data(), static_cast<uint32_t>(t.size()), &root);
        if (!root)
            std::abort();
        plist_free(root);
    });
}
#endif

// Megabytes are millions of bytes: 10,000,000 bytes in 0.05 s give 200 MB/s.
std::string megabytesPerSecond(double bytes, double seconds) {
    return bench::BenchReport::number("%.1f MB/s", bytes / seconds / 1e6);
}

// `set` must be the suffix main registered the benchmarks under, as the medians are looked up by
// name.
void report(const bench::BenchReport& report, const char* set, const std::string& label,
            const std::vector<std::string>& texts) {
    using bench::BenchReport;
    const double bytes = static_cast<double>(totalBytes(texts));
    const double ourTime = report.median(std::string("ours_") + set);
    const double pugiTime = report.median(std::string("pugixml_alone_") + set);
    const double peerTime = report.median(std::string("libplist_") + set);
    if (ourTime <= 0)
        return;
    if (peerTime > 0) {
        BenchReport::result(6, "plist reading, " + label, megabytesPerSecond(bytes, ourTime),
                            megabytesPerSecond(bytes, peerTime) + " libplist plist_from_xml",
                            ourTime / peerTime, "< 1 (faster than libplist)", ourTime < peerTime);
    } else {
        // Without a libplist time the row is still printed, with ratio 0 and the target not met.
        BenchReport::result(6, "plist reading, " + label, megabytesPerSecond(bytes, ourTime),
                            "libplist not linked", 0, "< 1 (faster than libplist)", false);
    }
    // The ratio is of times over the same text, so lower is better: 54 ms against 45 ms is 1.2,
    // just within the limit.
    if (pugiTime > 0) {
        BenchReport::result(6, "plist reading, " + label, megabytesPerSecond(bytes, ourTime),
                            megabytesPerSecond(bytes, pugiTime) + " pugixml parse alone",
                            ourTime / pugiTime, "<= 1.2", ourTime / pugiTime <= 1.2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    shipped = readShipped();
    generated = {generate(10'000'000)};
    // Each reader is registered once per set, under its own prefix and the set's name, as in
    // ours_shipped.
    for (const auto& [set, texts] :
         {std::pair<const char*, std::vector<std::string>*>{"shipped", &shipped},
          {"generated_10mb", &generated}}) {
        const std::string suffix = set;
        benchmark::RegisterBenchmark(("ours_" + suffix).c_str(), ours, texts)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("pugixml_alone_" + suffix).c_str(), pugixmlAlone, texts)
            ->Unit(benchmark::kMillisecond);
#ifdef GLIMMER_HAVE_LIBPLIST
        benchmark::RegisterBenchmark(("libplist_" + suffix).c_str(), libplist, texts)
            ->Unit(benchmark::kMillisecond);
#endif
    }
    bench::BenchReport summary;
    summary.runAll(&argc, argv);
    report(summary, "shipped",
           bench::BenchReport::number("%.0f shipped files", shipped.size()) +
               bench::BenchReport::number(" (%.0f KB)", totalBytes(shipped) / 1e3),
           shipped);
    report(summary, "generated_10mb",
           bench::BenchReport::number("generated %.1f MB sheet", totalBytes(generated) / 1e6),
           generated);
    benchmark::Shutdown();
    return 0;
}
