#include "tavik/platform/tweener/TK_TweenOptions.h"

#include <cmath>

#include "runtime/Errors.h"
#include "runtime/Numbers.h"

namespace tavik {
namespace {

constexpr std::string_view kInit = "init_";

double channel(const runtime::ColorTransform& t, int i) {
  const double values[] = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.redOffset, t.greenOffset, t.blueOffset};
  return values[i];
}
constexpr const char* kChannels[] = {"redMultiplier", "greenMultiplier", "blueMultiplier",
                                     "redOffset",     "greenOffset",     "blueOffset"};

}  // namespace

void TK_TweenOptions::missing(const std::string& key, const TweenTarget& target) {
  std::string message = "Error: Переменная ";
  message += key;
  message += " не найдена в объекте ";
  message += target.tweenTargetName();
  throw runtime::Error(message);
}

double TK_TweenOptions::storeAs(std::string_view name, double value) {
  if (name == "x" || name == "y" || name == "z" || name == "width" || name == "height") return runtime::toInt32(value);
  if (name == "visible") return value != 0 && !std::isnan(value) ? 1 : 0;
  return value;
}

std::optional<std::size_t> TK_TweenOptions::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return i;
  return std::nullopt;
}

bool TK_TweenOptions::remove(std::string_view name) {
  auto i = indexOf(name);
  if (!i) return false;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(*i));
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(*i));
  return true;
}

void TK_TweenOptions::parseEndOptions(const TweenProps& options, TweenTarget& target) {
  list.clear();
  values.clear();
  auto change = [&](const std::string& name, const std::string& key, double end) {
    if (!target.hasTweenProperty(name)) missing(key, target);
    return storeAs(name, end - target.getTweenProperty(name));
  };
  for (const TweenProp& option : options) {
    const std::string& key = option.name;
    if (key == "color") {
      auto current = target.tweenColorTransform();
      if (!current || !option.color) missing(key, target);
      for (int i = 0; i < 6; ++i) {
        double given = channel(*option.color, i);
        if (given == channel(*current, i)) continue;
        list.push_back(kChannels[i]);
        values.push_back(given - channel(*current, i));
      }
    } else if (key.compare(0, kInit.size(), kInit) == 0) {
      std::string name = key.substr(kInit.size());
      if (!target.hasTweenProperty(name)) missing(key, target);
      target.setTweenProperty(name, option.value);
      if (auto i = indexOf(name)) {
        for (const TweenProp& end : options)
          if (end.name == name) values[*i] = change(name, name, end.value);
      }
    } else {
      double delta = change(key, key, option.value);
      list.push_back(key);
      values.push_back(delta);
    }
  }
}

void TK_TweenOptions::parseInitOptions(const std::vector<std::string>& names, const TweenTarget& target) {
  list = names;
  values.clear();
  for (const std::string& name : names) values.push_back(target.hasTweenProperty(name) ? storeAs(name, target.getTweenProperty(name)) : NAN);
}

}  // namespace tavik
