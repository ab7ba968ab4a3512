/*
 * Each struct below is an empty gadget that only carries registration macros: QML_FOREIGN points
 * the registration at the existing model type from the included headers, QML_NAMED_ELEMENT exposes
 * it under that type's own name, and QML_UNCREATABLE makes any attempt to instantiate it from QML
 * fail with the given message.
 */
#pragma once
// The control models and list models of platform/ui, declared to QML so that views bind to typed
// properties (and qmllint checks them). They are made by presenters, never by QML.
#include "ControlModels.h"
#include "DataSetListModel.h"
#include "ListModels.h"

#include <QtQml/qqml.h>

// Q_GADGET makes moc process the struct, which the QML registration macros need; the struct has no
// members of its own.
struct TControlModelQml
{
    Q_GADGET
    QML_FOREIGN(TControlModel)
    QML_NAMED_ELEMENT(TControlModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TLabelModelQml
{
    Q_GADGET
    QML_FOREIGN(TLabelModel)
    QML_NAMED_ELEMENT(TLabelModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TButtonModelQml
{
    Q_GADGET
    QML_FOREIGN(TButtonModel)
    QML_NAMED_ELEMENT(TButtonModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TEditModelQml
{
    Q_GADGET
    QML_FOREIGN(TEditModel)
    QML_NAMED_ELEMENT(TEditModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TDateEditModelQml
{
    Q_GADGET
    QML_FOREIGN(TDateEditModel)
    QML_NAMED_ELEMENT(TDateEditModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TTimeEditModelQml
{
    Q_GADGET
    QML_FOREIGN(TTimeEditModel)
    QML_NAMED_ELEMENT(TTimeEditModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TCheckBoxModelQml
{
    Q_GADGET
    QML_FOREIGN(TCheckBoxModel)
    QML_NAMED_ELEMENT(TCheckBoxModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TListBoxModelQml
{
    Q_GADGET
    QML_FOREIGN(TListBoxModel)
    QML_NAMED_ELEMENT(TListBoxModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TComboBoxModelQml
{
    Q_GADGET
    QML_FOREIGN(TComboBoxModel)
    QML_NAMED_ELEMENT(TComboBoxModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

struct TTabControlModelQml
{
    Q_GADGET
    QML_FOREIGN(TTabControlModel)
    QML_NAMED_ELEMENT(TTabControlModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};

// The dataset list model is registered exactly like the control models, so a view can declare a
// property of this type.
struct TDataSetListModelQml
{
    Q_GADGET
    QML_FOREIGN(TDataSetListModel)
    QML_NAMED_ELEMENT(TDataSetListModel)
    QML_UNCREATABLE("Made by the screen's presenter")
};
