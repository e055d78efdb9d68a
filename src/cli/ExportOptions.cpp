// convert IN OUT through the export writers: OUT's extension chooses the format
// (one of the export formats), --columns chooses and orders the fields.
// A CSV OUT without export options is saved as the table itself (the save rules
// and --format), as before.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliFeature.h"
#include "cli/CliRunSteps.h"
#include "engine/export/ExportFormats.h"
#include "engine/export/RunExport.h"
#include "engine/export/SelectExportColumns.h"

namespace mirelo::cli {
namespace {

// Takes the extension from SetExportPath, the same call Write uses for the real export, so both
// judge a path alike. Raising ASCII letters lets Write compare with "CSV" however OUT is spelled.
std::string UpperExtension(const std::string& path) {
    ExportSettings s;
    SetExportPath(s, path);
    std::string e = s.exportExtension;
    for (char& c : e)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return e;
}

// The encodings the table's bytes and the files can be in.
bool KnownEncoding(std::string_view name) {
    TextEncodingKind k = ClassifyEncoding(name);
    return !name.empty() && (k == TextEncodingKind::Utf8 || k == TextEncodingKind::Windows1252);
}

// Parse only remembers the options, as no table is loaded yet; Apply makes the column choice and
// Write does the export. given_ tells a plain CSV save from a CSV export, and the has... flags
// tell an option that was given from a member's initial value.
class ExportOptions final : public CliFeature {
public:
    const char* Name() const override { return "export"; }
    std::vector<CliOption> Options() const override {
        return {
            {"--columns", "NAME,...", "convert: export only these columns, in this order"},
            {"--out-delimiter", "C",
             "convert to CSV: data delimiter of OUT (\\t for tab; default --delimiter)"},
            {"--out-quote", "C", "convert to CSV or TAB: quote character of OUT, or none (default --quote)"},
            {"--encoding", "NAME",
             "convert: the text encoding of the table (UTF-8 or Windows-1252; default UTF-8)"},
            {"--out-encoding", "NAME",
             "convert to CSV, TAB, TXT, HTML or XML: the text encoding of OUT (default --encoding)"},
        };
    }
    int Priority() const override { return kPriorityExport; }
    // Every convert may be an export: OUT's extension decides.
    bool Active() const override { return true; }

    int Parse(std::string_view option, std::string_view value, std::string& error) override {
        if (option == "--columns") {
            // A repeated --columns replaces the earlier list and does not add to it.
            columns_.clear();
            // Splits at each comma and keeps empty pieces: "A,,B" gives "A", "" and "B", and an
            // empty value gives one empty name. A name that itself holds a comma cannot be written
            // this way.
            for (size_t p = 0;;) {
                size_t comma = value.find(',', p);
                columns_.emplace_back(
                    value.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p));
                if (comma == std::string_view::npos) break;
                p = comma + 1;
            }
            hasColumns_ = true;
        } else if (option == "--out-delimiter" || option == "--out-quote") {
            char c = 0;
            // "none" is taken for the quote only and leaves c at 0, which stands for no quote. For
            // --out-delimiter it fails, being neither one byte nor \t.
            if (!(option == "--out-quote" && value == "none") && !ParseFormatChar(value, c)) {
                error =
                    std::string(option) + ": one character or \\t expected, not '" + std::string(value) + "'";
                return 2;
            }
            // A line end already separates records, so it cannot also separate or quote fields.
            if (c == '\n' || c == '\r') {
                error = std::string(option) + ": a line end cannot be used";
                return 2;
            }
            if (option == "--out-delimiter")
                outDelimiter_ = c, hasDelimiter_ = true;
            else
                outQuote_ = c, hasQuote_ = true;
        } else if (option == "--encoding" || option == "--out-encoding") {
            if (!KnownEncoding(value)) {
                error = std::string(option) + ": UTF-8 or Windows-1252 expected, not '" + std::string(value) +
                        "'";
                return 2;
            }
            (option == "--encoding" ? encoding_ : outEncoding_) = std::string(value);
        }
        // Reached only after a valid value, since the error paths return 2 before it.
        given_ = true;
        return 0;
    }

    int Apply(CliRun& run) override {
        // Active() is true for every run, so Apply is called for info and dump as well; the
        // command test keeps --columns from touching them.
        if (!hasColumns_ || (run.command != "convert" && run.command != "import")) return 0;
        std::string unknown;
        // At kPriorityExport this comes after the filters, which have resolved their column names
        // and positions by then, so --filter 3=x counts columns before the choice made here.
        if (SelectExportColumns(run.table, columns_, &unknown) != 0) {
            std::fprintf(stderr, "mirelo-cli: --columns: no column '%s' in %s\n", unknown.c_str(),
                         run.inPath.c_str());
            return 2;
        }
        return 0;
    }

    int Write(CliRun& run, bool& handled) override {
        handled = false;
        if (run.command != "convert" && run.command != "import") return 0;
        const std::string ext = UpperExtension(run.outPath);
        // With an extension no export format knows, a run without export options is left to the
        // next feature or the CSV save. With them it is bad usage, as the plain save would
        // silently drop them.
        if (!FindExportFormat(ext)) {
            if (!given_) return 0;
            handled = true;
            std::fprintf(stderr, "mirelo-cli: the export options need OUT ending in %s\n",
                         ExportExtensionsText().c_str());
            return 2;
        }
        if (ext == "CSV" && !given_) return 0;  // a plain save
        // From here OUT belongs to this feature even when it fails; WriteOutput stops and does not
        // fall back to a CSV save.
        handled = true;
        if (run.saveFormat >= 0) {
            std::fprintf(stderr,
                         "mirelo-cli: --format is for saving a CSV table, not with the export options "
                         "or other formats\n");
            return 2;
        }
        // Works on a copy that starts from run.chars, which after LoadInput are the characters the
        // input was read with. The options override single characters of it and leave the run's
        // own unchanged.
        FormatChars chars = run.chars;
        if (hasDelimiter_) chars.delimiter = outDelimiter_;
        if (hasQuote_) chars.quote = outQuote_;
        ExportJob job(run.table);
        job.textEncoding = encoding_;
        job.fileEncoding = outEncoding_;
        ExportSettings settings = ExportSettingsFor(run.table);
        settings.exportSelectedOnly = false;  // a batch run exports every record
        SetExportPath(settings, run.outPath);
        return RunExport(job, settings, chars) == kExported ? 0 : 1;
    }

private:
    std::vector<std::string> columns_;
    bool hasColumns_ = false;
    bool hasDelimiter_ = false;
    bool hasQuote_ = false;
    bool given_ = false;
    // Read only when hasDelimiter_ is set, so this initial value does not reach an export.
    char outDelimiter_ = ';';
    char outQuote_ = 0;
    std::string encoding_ = "UTF-8";
    std::string outEncoding_;
};

// The registry keeps a bare pointer to this object, so it must have static storage and outlive
// every call of CliFeatures.
ExportOptions instance;
CliFeatureRegistration registration(instance);

}  // namespace
}  // namespace mirelo::cli
