#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Reads the WordNet database files (index.*, data.*, *.exc) of a Debian "wordnet-base" install
// and answers the senses of an English word, base forms found the way WordNet's own morphology
// finds them (exception lists first, then the suffix rules).
class WordNetReader {
public:
    struct Sense {
        std::string pos;         // "noun", "verb", "adjective", "adverb"
        std::string definition;  // the gloss without its examples
    };

    // False when a database file is missing.
    bool Open(const std::filesystem::path& folder);
    // Up to maxSenses senses, at most perPos of each part of speech, nouns first.
    std::vector<Sense> GetSenses(const std::string& word, int maxSenses, int perPos);

private:
    struct Part {
        std::string name;  // "noun", ...
        std::string file;  // "noun", "verb", "adj", "adv"
        std::map<std::string, std::vector<long>> index;
        std::map<std::string, std::vector<std::string>> exceptions;
        std::ifstream data;
    };

    std::vector<std::string> BaseForms(const Part& part, const std::string& word) const;
    std::string ReadGloss(Part& part, long offset);

    std::vector<Part> _parts;
};
