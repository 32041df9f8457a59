// Inside class NISDebug: the parts of the views that an edition draws on their own (none in this
// edition, whose views are drawn whole by visualize3D and visualize2D).
