/*
 * Keeps the demo data generators in registration order, with their names.
 */
#include "ServerModules.h"

void ServerModules::RegisterDemoGenerator(const QString& name, DemoGenerator generator)
{
    m_demo.append({name, std::move(generator)});
}
