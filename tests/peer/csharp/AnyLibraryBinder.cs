// Lets the runtime read saves whatever library name they give the game's classes, and whatever
// public key token they give System.Core: our writer names the set's library with a token of its
// own, and older saves name the game's library differently.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.Serialization;
using System.Text.RegularExpressions;

namespace Veltrane.Marlowick.Peer
{
    public sealed class AnyLibraryBinder : SerializationBinder
    {
        static readonly Assembly GameAssembly = typeof(GameData).Assembly;
        static readonly Assembly SetAssembly = typeof(HashSet<int>).Assembly;

        // A game class named inside a generic type name: "[Veltrane.Marlowick.X, <library>]".
        static readonly Regex GameArgument =
            new Regex(@"\[(Veltrane\.Marlowick\.[A-Za-z]+(?:\[\])?), [^\[\]]+\]");

        public override Type BindToType(string assemblyName, string typeName)
        {
            string name = GameArgument.Replace(
                typeName, m => "[" + m.Groups[1].Value + ", " + GameAssembly.FullName + "]");
            Assembly library;
            if (name.StartsWith("Veltrane.Marlowick.", StringComparison.Ordinal))
                library = GameAssembly;
            else if (assemblyName == "System.Core" ||
                     assemblyName.StartsWith("System.Core,", StringComparison.Ordinal))
                library = SetAssembly;
            else
                library = Assembly.Load(assemblyName);
            Type type = library.GetType(name, false);
            if (type == null)
                throw new SerializationException(
                    "no type " + typeName + " in " + assemblyName);
            return type;
        }
    }
}
