#include "DemoData.h"
#include "ErpMethods.h"
#include "ServerModules.h"

void RegisterErpModule(ServerModules& modules)
{
    RegisterPecasPrevistas(modules.Methods);
#ifdef ERP_APPSERVER_WITH_DATA
    RegisterCicloProdutivo(modules.Methods);
#endif
    modules.RegisterDemoGenerator("erp", [](Database& db) { GenerateErpDemo(db); });
}
