// Built into a second copy of the records, "MarlowickPrototype, Version=0.9.1.0", standing for
// saves written by an earlier build under another library name: our reader must take those too.
using System.Reflection;

[assembly: AssemblyVersion("0.9.1.0")]
