/*
 * Makes the loader's test types known to the registry under the names that scene files use, and
 * counts how often a Table file is read. The callback given for Table only raises that count,
 * which tests compare before and after a load.
 */
#include "engine/scene/LoaderTypes.h"

#include "engine/scene/JsonRecordAsset.h"
#include "engine/scene/Registry.h"

using loader_test::LoaderCounter;
using loader_test::LoaderNeedy;
using loader_test::LoaderProbe;

namespace loader_test {
int tablesLoaded = 0;
namespace {
// The comma expression runs the registration while this constant is initialised; its value, true,
// tells nothing.
const bool tableLoader =
    (engine::RegisterJsonRecordAsset<Table>([](Table&, const std::string&) { ++tablesLoaded; }), true);
}
}  // namespace loader_test

ENGINE_REGISTER_COMPONENT(LoaderCounter) {
    t.Field("total", &LoaderCounter::total);
    t.Action("Add", &LoaderCounter::Add);
    t.Action("Set", &LoaderCounter::Set);
}

ENGINE_REGISTER_COMPONENT(LoaderNeedy) {
    t.Field("prefab", &LoaderNeedy::prefab);
    // The last text is the reason an error gives in brackets, as in "needs a LoaderCounter on its
    // entity (it counts with it)", so rewording it breaks the expected lines of the scene file
    // tests.
    t.Needs("LoaderCounter", "it counts with it");
    t.NeedsInTemplate("prefab", "LoaderCounter", "it counts its copies");
}

ENGINE_REGISTER_COMPONENT(LoaderProbe) {
    t.Field("count", &LoaderProbe::count)
        .Field("speed", &LoaderProbe::speed)
        .Field("flag", &LoaderProbe::flag)
        .Field("label", &LoaderProbe::label)
        .Field("kind", &LoaderProbe::kind)
        .Field("v2", &LoaderProbe::v2)
        .Field("v3", &LoaderProbe::v3)
        .Field("tint", &LoaderProbe::tint)
        .Field("gradient", &LoaderProbe::gradient)
        .Field("range", &LoaderProbe::range)
        .Field("numbers", &LoaderProbe::numbers)
        .Field("entry", &LoaderProbe::entry)
        .Field("entries", &LoaderProbe::entries)
        .Field("target", &LoaderProbe::target)
        .Field("counter", &LoaderProbe::counter)
        .Field("prefab", &LoaderProbe::prefab)
        .Field("data", &LoaderProbe::data)
        .Field("onFire", &LoaderProbe::onFire)
        .Field("onToggle", &LoaderProbe::onToggle);
}
