#pragma once

#include "ERP.ClasseBase.h"

#include <QPointer>

#include <functional>

class TEditModel;
class TDateEditModel;

enum TParseType
{
    prsToView,
    prsToModel,
};

enum TBindMode
{
    bmOneWayToView,
    bmOneWayToModel,
    bmTwoWay,
};

// Converts a value on its way between model and control.
using TParseMethod = std::function<void(TParseType ParseType, TClasseBase* Subject, Variant& Value)>;
// Vets a value typed by the user; false keeps it away from the model.
using TValidateMethod = std::function<bool(Variant& Value)>;

// Binds one property of an entity to one control. The owner frees mediators before the entity
// and the control models, or at least never lets them notify through a freed one.
class TMediatorView : public TObserver
{
public:
    TParseMethod ParseMethod;
    TValidateMethod Validate;
    TBindMode Mode = bmTwoWay;

    // Model to control; nothing in one-way-to-model mode.
    void Update() override;
    [[nodiscard]] virtual Variant GetViewValue() const = 0;
    // Control to model: the screen calls it from the control's change event. A failure is shown
    // in a message box and leaves the model as it was.
    void NotifyChange();

protected:
    TMediatorView(TClasseBase* Subject, const QString& PropertyName, TBindMode Mode);
    virtual void ShowValue(const Variant& Value) = 0;

private:
    bool FGravando = false;
};

class TTextEditMediatorView : public TMediatorView
{
public:
    TTextEditMediatorView(TEditModel* Edit, TClasseBase* Subject, const QString& PropertyName, TBindMode Mode);

    [[nodiscard]] Variant GetViewValue() const override;
    [[nodiscard]] TEditModel* Edit() const { return FEdit.data(); }

protected:
    void ShowValue(const Variant& Value) override;

private:
    QPointer<TEditModel> FEdit;
};

class TDateEditMediatorView : public TMediatorView
{
public:
    TDateEditMediatorView(TDateEditModel* DateEdit, TClasseBase* Subject, const QString& PropertyName,
                          TBindMode Mode);

    [[nodiscard]] Variant GetViewValue() const override;
    [[nodiscard]] TDateEditModel* DateEdit() const { return FDateEdit.data(); }

protected:
    void ShowValue(const Variant& Value) override;

private:
    QPointer<TDateEditModel> FDateEdit;
};
