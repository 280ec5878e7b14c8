// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

/// How a second start of the program asks the running copy to bring its window to the front. It
/// lives in a module of its own, loaded after the first frame, so that the local-socket library
/// is not loaded on the way to it.
class ActivationChannel
{
public:
    virtual ~ActivationChannel() = default;

    /// Listens under `name` and calls `knocked` on this thread at every knock; a name left behind
    /// by a copy that was killed is taken over. False when nothing can listen there.
    virtual bool listen(const QString &name, std::function<void()> knocked) = 0;

    /// Knocks at `name`: true when a listener answered within `timeoutMs` milliseconds.
    virtual bool knock(const QString &name, int timeoutMs) = 0;
};

/// What the activation module offers: channels, one for each copy of SingleInstance.
class ActivationModule
{
public:
    virtual ~ActivationModule() = default;
    virtual std::unique_ptr<ActivationChannel> createChannel() = 0;
};

#define MIROKASA_ACTIVATION_MODULE_IID "io.github.mirokasa.ActivationModule/1"
Q_DECLARE_INTERFACE(ActivationModule, MIROKASA_ACTIVATION_MODULE_IID)
