# Runs a notebook's cells in order in a fresh kernel, as a reader would;
# a cell that raises fails the run (nbclient's CellExecutionError) with the
# cell and its traceback.
#   python3 run_notebook.py NOTEBOOK
import sys

import nbclient
import nbformat

notebook = nbformat.read(sys.argv[1], as_version=4)
nbclient.NotebookClient(notebook, timeout=300, kernel_name="python3").execute()
print(f"{sys.argv[1]}: {len(notebook.cells)} cells ran")
