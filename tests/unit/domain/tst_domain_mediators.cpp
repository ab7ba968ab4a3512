/*
 * Exercises the mediators that bind edit and date-edit control models to named properties of a
 * production-cycle entity. Each mediator is an observer attached to a subject: the subject's
 * Notify pushes model values into the control, and NotifyChange reads the control, converts the
 * value by property kind, runs the optional Validate and ParseMethod, and writes it to the model,
 * which notifies every observer again. Conversion failures are recorded by the scripted responder
 * as one dialog message. The last test binds a whole registration screen, then frees the cycle,
 * the controls and the mediators in three different orders.
 */
#include "ClassCaixasDeDialogos.h"
#include "ControlModels.h"
#include "ERP.MGM.Mediators.h"
#include "ERP.PCP.CicloDeProducao.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Counts Update calls; the constructor's string is the property it listens to, and an empty string
// receives every notification, as the cases below rely on.
class CountingObserver : public TObserver
{
public:
    using TObserver::TObserver;
    void Update() override { ++updates; }
    int updates = 0;
};

// Swaps the global format settings for the scope's lifetime and restores the saved ones on
// destruction, so the pt-BR decimal comma cannot leak into later tests.
class FormatSettingsScope
{
public:
    explicit FormatSettingsScope(const TFormatSettings& fs) : m_saved(TFormatSettings::Current())
    {
        TFormatSettings::SetCurrent(fs);
    }
    ~FormatSettingsScope() { TFormatSettings::SetCurrent(m_saved); }

private:
    TFormatSettings m_saved;
};

TEST(TextEditMediator, NotifyChangeWritesByModeAndKind)
{
    struct Case
    {
        const char* what;
        TBindMode mode;
        QString property;
        QString typed;
        // Empty means no Validate is installed; a value makes the installed validator return it
        // for any input.
        std::optional<bool> validate;
        QString expected; // property's text form afterwards
        QString message;  // box shown, empty for none
        int notified;     // notifications of the cycle
    };
    // The cycle starts with Sequencial 3, so an expected "3" means the write was refused. The date
    // case keeps only the whole day (45001,5 stores 45001), an object property is never written
    // from text, and an unknown name is reported with the entity's class name instead of a parse
    // message.
    const std::vector<Case> cases = {
        {"two-way integer", bmTwoWay, "Sequencial", "7", {}, "7", "", 1},
        {"not an integer", bmTwoWay, "Sequencial", "12a", {}, "3", "'12a' is not a valid integer value", 0},
        {"empty integer", bmTwoWay, "Sequencial", "", {}, "3", "'' is not a valid integer value", 0},
        {"one way to view never writes", bmOneWayToView, "Sequencial", "9", {}, "3", "", 0},
        {"one way to model writes", bmOneWayToModel, "Sequencial", "9", {}, "9", "", 1},
        {"validator refuses", bmTwoWay, "Sequencial", "9", false, "3", "", 0},
        {"validator accepts", bmTwoWay, "Sequencial", "9", true, "9", "", 1},
        {"date from text with the current settings", bmTwoWay, "DataPrevista", "45001,5", {}, "45001", "", 1},
        {"float refuses a point in pt-BR", bmTwoWay, "HoraInicio", "0.5", {}, "0",
         "'0.5' is not a valid floating point value", 0},
        {"float from text", bmTwoWay, "HoraInicio", "0,25", {}, "0.25", "", 0},
        {"text as typed", bmTwoWay, "Observacoes", "nota 1", {}, "nota 1", "", 0},
        {"object is never written", bmTwoWay, "Lote", "1", {}, "", "", 0},
        {"unknown property", bmTwoWay, "sequencial", "1", {}, "",
         "A propriedade \"sequencial\" não existe em TCicloProdutivo", 0},
    };
    // pt-BR uses a comma as decimal separator, which is why "0,25" parses and "0.5" is rejected.
    FormatSettingsScope ptBR(TFormatSettings::PtBR());
    for (const Case& c : cases) {
        // Created per case so each case's last message starts empty and box counts do not
        // accumulate.
        TRespondedorRoteirizado respondedor;
        TCicloProdutivo ciclo;
        ciclo.SetSequencial(3);
        TEditModel edit("EdtCampo");
        TTextEditMediatorView mediator(&edit, &ciclo, c.property, c.mode);
        if (c.validate)
            mediator.Validate = [v = *c.validate](Variant&) { return v; };
        // Attached after the mediator, so the count covers only notifications raised by this
        // case's write.
        CountingObserver all("");
        ciclo.Attach(&all);

        edit.SetText(c.typed);
        mediator.NotifyChange();

        // Find returns null for the misspelled "sequencial", leaving after empty as that case
        // expects; dates are compared as serial numbers so the dropped time of day shows.
        const TPropertyInfo* info = ciclo.Properties().Find(c.property);
        QString after;
        if (info)
            after = info->Kind == TPropertyKind::DateTime ? QString::number(info->Get(ciclo).ToDouble())
                                                          : info->Get(ciclo).ToString();
        EXPECT_EQ(after, c.expected) << c.what;
        EXPECT_EQ(respondedor.UltimaMensagem(), c.message) << c.what;
        // A failed conversion raises one box, never a second message on top of it.
        EXPECT_LE(respondedor.Caixas().size(), 1) << c.what;
        EXPECT_EQ(all.updates, c.notified) << c.what;
    }
}

TEST(TextEditMediator, UpdateFillsTheControlExceptInOneWayToModel)
{
    struct Case
    {
        TBindMode mode;
        QString shown;
    };
    // bmOneWayToModel never pushes model values to the control, so the text set before binding
    // stays.
    const std::vector<Case> cases = {{bmTwoWay, "5"}, {bmOneWayToView, "5"}, {bmOneWayToModel, "antes"}};
    for (const Case& c : cases) {
        TCicloProdutivo ciclo;
        TEditModel edit("EdtSequencial");
        edit.SetText("antes");
        TTextEditMediatorView mediator(&edit, &ciclo, "Sequencial", c.mode);
        EXPECT_EQ(edit.Text(), QString("antes")); // no update on creation
        // The setter notifies the mediator, which refreshes the control only in the two modes that
        // flow toward the view.
        ciclo.SetSequencial(5);
        EXPECT_EQ(edit.Text(), c.shown) << c.mode;
    }
}

TEST(TextEditMediator, ParseMethodConvertsBothWays)
{
    TRespondedorRoteirizado respondedor;
    TCicloProdutivo ciclo;
    TEditModel codigo("EdtLote"), descricao("EdtLoteDescricao");
    // ParseMethod runs with prsToView when the model flows to the control; replacing value with
    // the subject's ToString shows the whole entity, e.g. "[31] L-31", instead of one property.
    auto textForm = [](TParseType tipo, TClasseBase* subject, Variant& value) {
        if (tipo == prsToView)
            value = subject->ToString();
    };
    TTextEditMediatorView porCodigo(&codigo, ciclo.Lote(), "Codigo", bmOneWayToView);
    TTextEditMediatorView porReferencia(&descricao, ciclo.Lote(), "Referencia", bmOneWayToView);
    porCodigo.ParseMethod = textForm;
    porReferencia.ParseMethod = textForm;

    // An empty property name reaches every observer, giving both controls their initial text.
    ciclo.Lote()->Notify("");
    EXPECT_EQ(codigo.Text(), QString("[0] INDEF"));
    ciclo.Lote()->SetCodigo(31);
    EXPECT_EQ(codigo.Text(), QString("[31] INDEF"));
    EXPECT_EQ(descricao.Text(), QString("[0] INDEF")); // follows "Referencia" only
    ciclo.Lote()->SetReferencia("L-31");
    EXPECT_EQ(descricao.Text(), QString("[31] L-31"));

    TEditModel equipe("EdtEquipe");
    TTextEditMediatorView dobro(&equipe, &ciclo, "QuantidadeDePessoas", bmTwoWay);
    // prsToModel is the control-to-model direction: the typed 4 is doubled to 8 before the write,
    // and the write's notification refreshes the same control with 8.
    dobro.ParseMethod = [](TParseType tipo, TClasseBase*, Variant& value) {
        if (tipo == prsToModel)
            value = value.ToInt() * 2;
    };
    equipe.SetText("4");
    dobro.NotifyChange();
    EXPECT_EQ(ciclo.QuantidadeDePessoas(), 8);
    EXPECT_EQ(equipe.Text(), QString("8")); // the write came back to its own control
    EXPECT_TRUE(respondedor.Caixas().isEmpty());
}

TEST(DateEditMediator, BindsTheWholeDayBothWays)
{
    TRespondedorRoteirizado respondedor;
    TCicloProdutivo ciclo;
    TDateEditModel data("DteDataDeExecucao");
    // The date mediator drops the time of day in both directions: 45000.6 shows as 45000, and a
    // control date of 45100.5 stores 45100.
    TDateEditMediatorView mediator(&data, &ciclo, "DataDeExecucao", bmTwoWay);
    CountingObserver execucao("DataDeExecucao");
    ciclo.Attach(&execucao);

    ciclo.SetDataDeExecucao(45000.6);
    EXPECT_EQ(double(data.Date()), 45000.0);

    // The control's change event calls NotifyChange, also while the mediator writes its own control.
    QObject::connect(&data, &TDateEditModel::dateChanged, [&] { mediator.NotifyChange(); });
    data.SetDate(45100.5);
    EXPECT_EQ(double(ciclo.DataDeExecucao()), 45100.0);
    EXPECT_EQ(double(data.Date()), 45100.0);
    // One notification from SetDataDeExecucao and one from the write; the re-entrant NotifyChange
    // raised when the truncated date is written back into the control adds none.
    EXPECT_EQ(execucao.updates, 2);
    EXPECT_TRUE(respondedor.Caixas().isEmpty());
}

// The registration screen's order: cycle, dates, bindings, a general refresh, the operator's input,
// then the mediators are freed before the cycle and the control models.
TEST(Mediators, RegistrationLifecycleLeavesNothingBehind)
{
    // Which side is destroyed first after the screen has been used; every order must end with no
    // extra dialog.
    enum class Order
    {
        MediatorsFirst,
        CycleFirst,
        ControlsFirst,
    };
    for (Order order : {Order::MediatorsFirst, Order::CycleFirst, Order::ControlsFirst}) {
        TRespondedorRoteirizado respondedor;
        // All control models are children of this QObject, so resetting it deletes them together.
        auto controls = std::make_unique<QObject>();
        auto edit = [&](const char* name) { return new TEditModel(name, controls.get()); };
        auto* dteExecucao = new TDateEditModel("DteDataDeExecucao", controls.get());
        auto* dtePrevista = new TDateEditModel("DteDataPrevista", controls.get());
        TEditModel* edtSequencial = edit("EdtSequencial");
        TEditModel* edtEquipe = edit("EdtEquipe");
        TEditModel* edtTurno = edit("EdtTurno");
        TEditModel* edtSetor = edit("EdtSetorProcesso");
        TEditModel* edtResponsavel = edit("EdtResponsavel");
        TEditModel* edtLote = edit("EdtLote");

        auto ciclo = std::make_unique<TCicloProdutivo>();
        // Stored with a time part to check that the date controls show only the day after the
        // refresh.
        ciclo->SetDataDeExecucao(45000.4);
        ciclo->SetDataPrevista(45000.4);

        std::vector<std::unique_ptr<TMediatorView>> mediators;
        auto textForm = [](TParseType tipo, TClasseBase* subject, Variant& value) {
            if (tipo == prsToView)
                value = subject->ToString();
        };
        // Adds a one-way display mediator; each display control gets two, one per property, so a
        // change to either property rewrites the control with the whole entity text.
        auto display = [&](TEditModel* control, TClasseBase* subject, const char* property) {
            auto m = std::make_unique<TTextEditMediatorView>(control, subject, property, bmOneWayToView);
            m->ParseMethod = textForm;
            mediators.push_back(std::move(m));
        };
        // Insertion order matters: mediators[2] and mediators[3] are used below as the Sequencial
        // and QuantidadeDePessoas bindings.
        mediators.push_back(std::make_unique<TDateEditMediatorView>(dteExecucao, ciclo.get(), "DataDeExecucao", bmTwoWay));
        mediators.push_back(std::make_unique<TDateEditMediatorView>(dtePrevista, ciclo.get(), "DataPrevista", bmTwoWay));
        mediators.push_back(std::make_unique<TTextEditMediatorView>(edtSequencial, ciclo.get(), "Sequencial", bmTwoWay));
        mediators.push_back(
            std::make_unique<TTextEditMediatorView>(edtEquipe, ciclo.get(), "QuantidadeDePessoas", bmTwoWay));
        mediators.push_back(
            std::make_unique<TTextEditMediatorView>(edtTurno, ciclo->OrdemDeProducao(), "Turno", bmTwoWay));
        display(edtSetor, ciclo->CentroDeTrabalho(), "Codigo");
        display(edtSetor, ciclo->CentroDeTrabalho(), "Descricao");
        display(edtResponsavel, ciclo->Responsavel(), "Codigo");
        display(edtResponsavel, ciclo->Responsavel(), "NomeRazao");
        display(edtLote, ciclo->Lote(), "Codigo");
        display(edtLote, ciclo->Lote(), "Referencia");

        // General refresh: an empty-named Notify on the cycle and on each nested entity fills
        // every bound control.
        for (TClasseBase* subject : std::initializer_list<TClasseBase*>{
                 ciclo.get(), ciclo->CentroDeTrabalho(), ciclo->Responsavel(), ciclo->OrdemDeProducao(), ciclo->Lote()})
            subject->Notify("");
        EXPECT_EQ(double(dteExecucao->Date()), 45000.0);
        EXPECT_EQ(edtResponsavel->Text(), QString("[0] INDEFINIDA"));
        EXPECT_EQ(edtTurno->Text(), QString("-1"));

        // A sector chosen through a lookup brings its responsible along.
        TSetor setor;
        setor.SetCodigo(4);
        setor.SetDescricao("Corte");
        setor.PessoaResponsavel()->SetCodigo(21);
        setor.PessoaResponsavel()->SetNomeRazao("Ana");
        // The expectations show the cycle's sector taking the lookup's values and notifying
        // edtSetor, while the cycle's own Responsavel entity stays unchanged until it is copied
        // explicitly below.
        setor.Assign(ciclo->CentroDeTrabalho());
        EXPECT_EQ(edtSetor->Text(), QString("[4] Corte"));
        EXPECT_EQ(edtResponsavel->Text(), QString("[0] INDEFINIDA"));
        ciclo->CentroDeTrabalho()->PessoaResponsavel()->Assign(ciclo->Responsavel());
        EXPECT_EQ(edtResponsavel->Text(), QString("[21] Ana"));

        edtSequencial->SetText("2");
        mediators[2]->NotifyChange();
        // "-x" is not an integer: QuantidadeDePessoas keeps 0 and one dialog is recorded, which
        // stays the only one through every teardown order.
        edtEquipe->SetText("-x");
        mediators[3]->NotifyChange();
        EXPECT_EQ(ciclo->Sequencial(), 2);
        EXPECT_EQ(ciclo->QuantidadeDePessoas(), 0);
        EXPECT_EQ(respondedor.Caixas().size(), 1);

        switch (order) {
        case Order::MediatorsFirst:
            mediators.clear();
            // Freeing the mediators detaches them from the cycle and from its nested entities
            // alike.
            EXPECT_EQ(ciclo->ObserverCount(), 0);
            EXPECT_EQ(ciclo->Lote()->ObserverCount(), 0);
            ciclo.reset();
            controls.reset();
            break;
        case Order::CycleFirst:
            ciclo.reset();
            for (const auto& m : mediators) {
                // Destroying the subject clears each attached mediator's Subject.
                EXPECT_EQ(m->Subject(), nullptr);
                m->NotifyChange(); // no subject: nothing happens
            }
            mediators.clear();
            controls.reset();
            break;
        case Order::ControlsFirst:
            // With the controls deleted, model changes and NotifyChange still run, yet Sequencial
            // keeps the 8 set here and no new dialog appears.
            controls.reset();
            ciclo->SetSequencial(8);
            ciclo->Lote()->SetCodigo(1);
            for (const auto& m : mediators)
                m->NotifyChange();
            EXPECT_EQ(ciclo->Sequencial(), 8);
            mediators.clear();
            ciclo.reset();
            break;
        }
        EXPECT_EQ(respondedor.Caixas().size(), 1);
    }
}

} // namespace
