/*
 * Joins the level texts compiled into the program to their parsed documents. Each LevelSlot takes
 * its text during static initialization, and the first lookup by any of the three getters copies
 * the texts into one table and parses all of them. After that the table is only read, so pointers
 * and references handed out stay valid.
 */
#include "script/gameplay/Levels.h"

#include <array>
#include <memory>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/Xml.h"
#include "tavik/platform/utils/EmbeddedLevels.h"

namespace script {

template <std::int32_t N>
const std::string_view LevelSlot<N>::data = tavik::EmbeddedLevels::get(N).value_or(std::string_view());

template class LevelSlot<1>;
template class LevelSlot<2>;
template class LevelSlot<3>;
template class LevelSlot<4>;
template class LevelSlot<5>;
template class LevelSlot<6>;
template class LevelSlot<7>;
template class LevelSlot<8>;
template class LevelSlot<9>;
template class LevelSlot<10>;
template class LevelSlot<11>;
template class LevelSlot<12>;
template class LevelSlot<13>;
template class LevelSlot<14>;
template class LevelSlot<15>;
template class LevelSlot<16>;
template class LevelSlot<17>;
template class LevelSlot<18>;
template class LevelSlot<19>;
template class LevelSlot<20>;
template class LevelSlot<21>;
template class LevelSlot<22>;
template class LevelSlot<23>;
template class LevelSlot<24>;
template class LevelSlot<25>;
template class LevelSlot<26>;
template class LevelSlot<27>;
template class LevelSlot<28>;
template class LevelSlot<29>;
template class LevelSlot<30>;

namespace {

struct Slot {
  std::string_view text;
  pugi::xml_document document;
  bool parsed = false;
  std::string error;
};

using SlotList = std::array<Slot, Levels::TOTAL_LEVELS>;

// Slot index and level number differ by one: index 0 takes LevelSlot<1>, index 29 takes
// LevelSlot<30>.
template <std::size_t... I>
void takeTexts(SlotList& slots, std::index_sequence<I...>) {
  ((slots[I].text = LevelSlot<static_cast<std::int32_t>(I) + 1>::data), ...);
}

// Built by the initializer of a local static, so parsing happens once. The first call must come
// after static initialization, since texts still unset at that moment would be recorded as missing
// levels.
const SlotList& slots() {
  static const std::unique_ptr<SlotList> list = [] {
    auto made = std::make_unique<SlotList>();
    takeTexts(*made, std::make_index_sequence<Levels::TOTAL_LEVELS>());
    for (std::size_t i = 0; i < made->size(); ++i) {
      Slot& slot = (*made)[i];
      std::string name = "Level_" + std::to_string(i + 1);
      try {
        // Thrown inside the try so that a missing text takes the same path as a parse error; one
        // bad level does not stop the others.
        if (slot.text.empty()) throw runtime::Error(name + ": the program holds no document for this level");
        runtime::Xml::parse(slot.document, slot.text, name);
        slot.parsed = true;
      } catch (const runtime::Error& e) {
        // Drops whatever a failed parse left in the document.
        slot.document.reset();
        slot.error = e.what();
        runtime::trace(slot.error);
      }
    }
    return made;
  }();
  return *list;
}

const Slot* slot(std::int32_t levelNumber) {
  // Checked before the subtraction: level 0 would otherwise become index -1 and wrap to a huge
  // size_t.
  if (levelNumber < 1 || levelNumber > Levels::TOTAL_LEVELS) return nullptr;
  return &slots()[static_cast<std::size_t>(levelNumber - 1)];
}

}  // namespace

const pugi::xml_document* Levels::getLevel(std::int32_t levelNumber) {
  const Slot* s = slot(levelNumber);
  return s && s->parsed ? &s->document : nullptr;
}

std::string_view Levels::getText(std::int32_t levelNumber) {
  const Slot* s = slot(levelNumber);
  return s ? s->text : std::string_view();
}

// An empty result is no proof of a document: getLevel(31) is null while getError(31) is empty.
const std::string& Levels::getError(std::int32_t levelNumber) {
  static const std::string none;
  const Slot* s = slot(levelNumber);
  return s ? s->error : none;
}

}  // namespace script
