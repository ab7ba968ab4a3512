/*
 * Wires the ERP methods, the cycle audit trail and the "erp" demo data generator into the server,
 * and adds the cycle provider only under ERP_WITH_CYCLE_PROVIDER.
 */
#include "DemoData.h"
#include "ErpMethods.h"
#include "ServerModules.h"

void RegisterErpModule(ServerModules& modules)
{
    RegisterPecasPrevistas(modules.Methods);
    RegisterHistoricoCiclo(modules);
#ifdef ERP_WITH_CYCLE_PROVIDER
    RegisterCicloProdutivo(modules.Methods);
#endif
    modules.RegisterDemoGenerator("erp", [](Database& db) { GenerateErpDemo(db); });
}
