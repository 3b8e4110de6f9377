/*
 * Looks up definitions in the WordNet text files. Open loads each part of speech's index and
 * exceptions into memory but leaves its data file open, since glosses are fetched one by one by
 * byte offset. GetSenses turns a word into base forms, follows their offsets and has ReadGloss
 * seek to each. It needs a successful Open first, and lookups move the shared stream position, so
 * one reader must not serve several threads at once.
 */
#include "WordNetReader.h"

#include <sstream>
#include <utility>

namespace {
// WordNet's detachment rules per part of speech: suffix -> ending.
const std::vector<std::pair<std::string, std::string>>& Rules(const std::string& file) {
    static const std::vector<std::pair<std::string, std::string>> noun = {
        {"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
    static const std::vector<std::pair<std::string, std::string>> verb = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                                                                          {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
    static const std::vector<std::pair<std::string, std::string>> adj = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
    // Adverbs have no suffix rules: they are found only as written or through the exception list.
    static const std::vector<std::pair<std::string, std::string>> none;
    if (file == "noun") return noun;
    if (file == "verb") return verb;
    if (file == "adj") return adj;
    return none;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The strict comparison keeps a suffix from using up the whole word, so "men" alone does not
    // match the "men" rule.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}
}  // namespace

bool WordNetReader::Open(const std::filesystem::path& folder) {
    _parts.clear();
    _parts.reserve(4);
    for (const auto& [name, file] : std::vector<std::pair<std::string, std::string>>{
             {"noun", "noun"}, {"verb", "verb"}, {"adjective", "adj"}, {"adverb", "adv"}}) {
        Part& part = _parts.emplace_back();
        part.name = name;
        part.file = file;
        std::ifstream index(folder / ("index." + file));
        if (!index) return false;
        std::string line;
        while (std::getline(index, line)) {
            if (line.empty() || line[0] == ' ') continue;  // the licence header
            std::istringstream fields(line);
            std::string lemma, pos;
            int synsetCount = 0, pointerCount = 0;
            fields >> lemma >> pos >> synsetCount >> pointerCount;
            std::string skip;
            // The number of pointer symbols varies, so they are read past to reach the offsets. In
            // "dog n 2 1 @ 2 1 00000100 00000200" one symbol is skipped and offsets 100 and 200
            // are kept in file order.
            for (int i = 0; i < pointerCount; ++i) fields >> skip;
            int senseCount = 0, tagged = 0;
            fields >> senseCount >> tagged;
            std::vector<long>& offsets = part.index[lemma];
            for (int i = 0; i < synsetCount; ++i) {
                long offset = 0;
                if (fields >> offset) offsets.push_back(offset);
            }
        }
        std::ifstream exceptions(folder / (file + ".exc"));
        while (exceptions && std::getline(exceptions, line)) {
            std::istringstream fields(line);
            std::string inflected, base;
            fields >> inflected;
            while (fields >> base) part.exceptions[inflected].push_back(base);
        }
        // Binary mode, because the index offsets count bytes and line-end translation could shift
        // them.
        part.data.open(folder / ("data." + file), std::ios::binary);
        if (!part.data) return false;
    }
    return true;
}

std::vector<std::string> WordNetReader::BaseForms(const Part& part, const std::string& word) const {
    std::vector<std::string> forms;
    // Keeps only forms the index knows, each once and in order of discovery. GetSenses relies on
    // this when it calls index.at without a check.
    auto add = [&](const std::string& form) {
        for (const auto& known : forms) {
            if (known == form) return;
        }
        if (part.index.count(form) != 0) forms.push_back(form);
    };
    add(word);
    if (const auto it = part.exceptions.find(word); it != part.exceptions.end()) {
        for (const auto& base : it->second) add(base);
    }
    // For the noun "foxes" the "s" rule gives "foxe", which add drops if the index lacks it, and
    // the "xes" rule gives "fox".
    for (const auto& [suffix, ending] : Rules(part.file)) {
        if (EndsWith(word, suffix)) add(word.substr(0, word.size() - suffix.size()) + ending);
    }
    return forms;
}

std::string WordNetReader::ReadGloss(Part& part, long offset) {
    // An earlier read that failed at the end of the file leaves error bits set, and seekg would
    // then not move.
    part.data.clear();
    part.data.seekg(offset);
    std::string line;
    if (!std::getline(part.data, line)) return {};
    const size_t bar = line.find(" | ");
    if (bar == std::string::npos) return {};
    std::string gloss = line.substr(bar + 3);
    // Examples follow the definition as quoted sentences after "; ".
    const size_t example = gloss.find("; \"");
    if (example != std::string::npos) gloss = gloss.substr(0, example);
    // A gloss that opens with a quote holds examples but no definition; the empty result makes
    // GetSenses pass over it.
    if (!gloss.empty() && gloss.front() == '"') return {};
    return Trim(gloss);
}

std::vector<WordNetReader::Sense> WordNetReader::GetSenses(const std::string& word, int maxSenses, int perPos) {
    std::vector<Sense> senses;
    for (Part& part : _parts) {
        int taken = 0;
        for (const std::string& form : BaseForms(part, word)) {
            for (long offset : part.index.at(form)) {
                // Empty glosses do not count towards either limit. With maxSenses 3 and perPos 2,
                // a word rich in noun and verb senses yields two nouns and one verb.
                if (taken >= perPos || static_cast<int>(senses.size()) >= maxSenses) break;
                std::string gloss = ReadGloss(part, offset);
                if (gloss.empty()) continue;
                senses.push_back({part.name, std::move(gloss)});
                ++taken;
            }
        }
        if (static_cast<int>(senses.size()) >= maxSenses) break;
    }
    return senses;
}
