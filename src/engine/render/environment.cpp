/*
 * Turns weather names into SkyWeather values and back, and registers the environment's fields for
 * reflection. Both directions search the same table, so a name that can be assigned is also the
 * one read back.
 */
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

// A new weather needs a row here and its name in the error text of Assign, which is spelled out by
// hand.
constexpr std::pair<const char*, SkyWeather> kWeathers[] = {{"clear", SkyWeather::Clear},
                                                            {"snow", SkyWeather::Snow},
                                                            {"rain", SkyWeather::Rain},
                                                            {"spray", SkyWeather::Spray},
                                                            {"dust", SkyWeather::Dust}};

}  // namespace

// Gives nullopt on success, else the message. The field changes only on an exact, case-sensitive
// match, so a bad value leaves the old weather in place.
FieldError FieldTraits<SkyWeather>::Assign(SkyWeather& f, const Value& v, LoadContext&) {
  const std::string* s = v.string();
  if (!s) return "expected a weather name, got " + v.KindName();
  for (const auto& [name, weather] : kWeathers)
    if (*s == name) {
      f = weather;
      return std::nullopt;
    }
  return "expected clear, snow, rain, spray or dust, got \"" + *s + "\"";
}

Value FieldTraits<SkyWeather>::Read(const SkyWeather& f) {
  for (const auto& [name, weather] : kWeathers)
    if (f == weather) return std::string(name);
  // Reached only for a value that has no row in the table.
  return std::string("clear");
}

void Environment::Describe(TypeInfo<Environment>& t) {
  t.Field("sunAngles", &Environment::sunAngles)
      .Field("sunColor", &Environment::sunColor)
      .Field("sunIntensity", &Environment::sunIntensity)
      .Field("ambientColor", &Environment::ambientColor)
      .Field("skyTop", &Environment::skyTop)
      .Field("skyHorizon", &Environment::skyHorizon)
      .Field("skyBottom", &Environment::skyBottom)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogStart", &Environment::fogStart)
      .Field("fogEnd", &Environment::fogEnd)
      .Field("stars", &Environment::stars)
      .Field("moon", &Environment::moon)
      .Field("weather", &Environment::weather)
      .Field("weatherAmount", &Environment::weatherAmount);
}

}  // namespace sky
