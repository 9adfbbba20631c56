#pragma once

#include <string>
#include <utility>

namespace sumfall {

// One row of the text table: a key and its text in English, Russian and Uzbek.
class TextItem {
public:
    TextItem(std::string id, std::string en, std::string ru, std::string uz)
        : id_(std::move(id)), en_(std::move(en)), ru_(std::move(ru)), uz_(std::move(uz)) {}

    [[nodiscard]] const std::string& Id() const { return id_; }
    [[nodiscard]] const std::string& En() const { return en_; }
    [[nodiscard]] const std::string& Ru() const { return ru_; }
    [[nodiscard]] const std::string& Uz() const { return uz_; }

private:
    std::string id_;
    std::string en_;
    std::string ru_;
    std::string uz_;
};

}  // namespace sumfall
