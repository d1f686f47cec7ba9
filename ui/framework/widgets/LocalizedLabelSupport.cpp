/*
 * Asks the root container anew on each call and keeps nothing, so callers hold on to the result.
 */
#include "ui/framework/widgets/LocalizedLabelSupport.h"

#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

std::shared_ptr<TavrikLib::Localization::ILocalization> ResolveLocalization()
{
	return DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
}

} // namespace Zarnok::UI
