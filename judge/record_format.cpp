#include "judge/record_format.h"

#include <nlohmann/json.hpp>

namespace zelvan {
namespace {

void AppendText(const JudgeRecord& record, bool first, std::string& out) {
    if (!first) {
        out += '\n';
    }
    for (const std::string* line :
         {&record.path, &record.levelLine, &record.timeLine, &record.pointsLine}) {
        out += *line;
        out += '\n';
    }
}

void AppendTsv(const JudgeRecord& record, std::string& out) {
    out += EscapeTsvField(record.path);
    out += '\t';
    out += EscapeTsvField(record.level);
    out += '\t';
    out += EscapeTsvField(record.result);
    out += '\t';
    if (record.points) {
        out += std::to_string(*record.points);
    } else {
        out += VerdictWord(record.verdict);
    }
    out += '\n';
}

void AppendJson(const JudgeRecord& record, std::string& out) {
    // ordered_json keeps the documented key order instead of sorting the keys.
    nlohmann::ordered_json object;
    object["path"] = record.path;
    const bool refused = record.verdict == Verdict::refused;
    object["level"] = refused ? nlohmann::ordered_json() : nlohmann::ordered_json(record.level);
    object["result"] = refused ? nlohmann::ordered_json() : nlohmann::ordered_json(record.result);
    object["points"] =
        record.points ? nlohmann::ordered_json(*record.points) : nlohmann::ordered_json();
    object["verdict"] = VerdictWord(record.verdict);
    // The texts come from the code page and are valid UTF-8; replacing is only a safety net
    // so that output can never throw half-way through a batch.
    out += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out += '\n';
}

}  // namespace

std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
    if (name == "text") {
        return OutputFormat::text;
    }
    if (name == "tsv") {
        return OutputFormat::tsv;
    }
    if (name == "json") {
        return OutputFormat::json;
    }
    return std::nullopt;
}

void AppendHeader(OutputFormat format, std::string& out) {
    if (format == OutputFormat::tsv) {
        out += "path\tlevel\tresult\tpoints\n";
    }
}

void AppendRecord(OutputFormat format, const JudgeRecord& record, bool first, std::string& out) {
    switch (format) {
        case OutputFormat::text:
            AppendText(record, first, out);
            return;
        case OutputFormat::tsv:
            AppendTsv(record, out);
            return;
        case OutputFormat::json:
            AppendJson(record, out);
            return;
    }
}

std::string EscapeTsvField(std::string_view field) {
    std::string escaped;
    escaped.reserve(field.size());
    for (const char c : field) {
        switch (c) {
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace zelvan
