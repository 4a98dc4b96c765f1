/**
 * The idea's shared library of outside resources: filter chips, cards ordered by upvotes, the AI
 * suggestion box, the research sweep, and (for editors) adding, editing and deleting, one at a
 * time or a selection at once.
 */
import { useCallback, useMemo, useState } from 'react';
import type { Resource } from '../../../core/types/discussion';
import type { UserProfile } from '../../../core/types/user';
import { ConfirmModal } from '../../frame/ConfirmModal';
import { AddResourceModal, type ResourceDraft } from './AddResourceModal';
import { allShownSelected, bulkDeleteQuestion, CATEGORY_FILTERS, emptyLibraryText, mayChangeResource, visibleResources, type CategoryFilter } from './libraryRules';
import { ResourceCard } from './ResourceCard';
import { useChunkedCount } from './useChunkedCount';
import { useLibraryActions, type LibraryIdea } from './useLibraryActions';

export interface ResourceLibraryProps {
  idea: LibraryIdea;
  resources: Resource[];
  teamMembers: UserProfile[];
  currentUser: UserProfile | null;
  canEdit: boolean;
  isLoading?: boolean;
}

type Pending = { kind: 'one'; id: string } | { kind: 'many'; ids: string[] };

const BUTTON = 'rounded-lg px-3 py-2 text-sm font-semibold disabled:cursor-not-allowed disabled:opacity-50';
const PRIMARY = `${BUTTON} bg-cyan-600 text-white hover:bg-cyan-700`;
const SECONDARY = `${BUTTON} border border-gray-300 text-gray-700 hover:bg-gray-100 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-700`;

export function ResourceLibrary({ idea, resources, teamMembers, currentUser, canEdit, isLoading = false }: ResourceLibraryProps) {
  const actions = useLibraryActions(idea, currentUser);
  const [filter, setFilter] = useState<CategoryFilter>('All');
  const [selectionMode, setSelectionMode] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [dialog, setDialog] = useState<{ open: boolean; initial: ResourceDraft | null; opening: number }>({
    open: false,
    initial: null,
    opening: 0,
  });
  const [pending, setPending] = useState<Pending | null>(null);
  const [deleting, setDeleting] = useState(false);

  const shown = useMemo(() => visibleResources(resources, filter), [resources, filter]);
  const drawn = useChunkedCount(shown.length, filter);
  const names = useMemo(() => new Map(teamMembers.map((member) => [member.id, member.displayName])), [teamMembers]);
  const everySelected = allShownSelected(shown, selected);
  const viewerId = currentUser?.id;

  const openDialog = (initial: ResourceDraft | null) => {
    if (canEdit) setDialog((current) => ({ open: true, initial, opening: current.opening + 1 }));
  };
  const closeDialog = () => setDialog((current) => ({ ...current, open: false, initial: null }));
  const toggleSelect = useCallback((id: string) => {
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  }, []);
  const leaveSelection = () => {
    setSelectionMode(false);
    setSelected(new Set());
  };
  const onEdit = useCallback(
    (resource: Resource) => {
      if (canEdit) setDialog((current) => ({ open: true, initial: resource, opening: current.opening + 1 }));
    },
    [canEdit],
  );
  const onDelete = useCallback((resource: Resource) => setPending({ kind: 'one', id: resource.id }), []);
  const { summarize } = actions;
  const onSummarize = useCallback((resource: Resource) => void summarize(resource), [summarize]);

  const confirmDelete = async () => {
    if (pending === null) return;
    setDeleting(true);
    try {
      if (pending.kind === 'one') await actions.remove(pending.id);
      else {
        await actions.removeMany(pending.ids);
        leaveSelection();
      }
    } finally {
      setDeleting(false);
      setPending(null);
    }
  };

  return (
    <div className="space-y-6">
      <section className="rounded-xl border border-indigo-200 bg-indigo-50 p-5 dark:border-indigo-800 dark:bg-indigo-950/40">
        <h3 className="text-lg font-bold text-indigo-900 dark:text-indigo-100">AI Resource Suggestions</h3>
        <p className="mt-1 text-sm text-indigo-800 dark:text-indigo-200">
          Let our AI analyst suggest specific tools, platforms, and services based on your idea&apos;s title and resource needs.
        </p>
        {canEdit && (
          <button type="button" onClick={() => void actions.suggest()} disabled={actions.suggesting} className={`${PRIMARY} mt-3 bg-indigo-600 hover:bg-indigo-700`}>
            {actions.suggesting ? 'Analyzing...' : 'Get AI Suggestions'}
          </button>
        )}
        {actions.error !== '' && (
          <p role="alert" className="mt-3 text-sm text-red-600 dark:text-red-400">
            {actions.error}
          </p>
        )}
        {actions.suggestions.length > 0 && (
          <div className="mt-4">
            <h4 className="font-semibold text-gray-900 dark:text-gray-100">Review AI Suggestions</h4>
            <ul className="mt-2 space-y-2">
              {actions.suggestions.map((suggestion, index) => (
                <li key={`${suggestion.name}-${index}`} className="flex items-start justify-between gap-3 rounded-lg bg-white p-3 dark:bg-gray-800">
                  <div className="min-w-0">
                    <p className="font-medium text-gray-900 dark:text-gray-100">{suggestion.name}</p>
                    <p className="line-clamp-2 text-sm text-gray-600 dark:text-gray-300">{suggestion.description}</p>
                  </div>
                  <button
                    type="button"
                    onClick={() => openDialog({ name: suggestion.name, description: suggestion.description, url: suggestion.url, source: 'ai' })}
                    className={`${SECONDARY} shrink-0`}
                  >
                    Add to Library
                  </button>
                </li>
              ))}
            </ul>
          </div>
        )}
      </section>

      <section>
        <div className="flex flex-wrap items-center justify-between gap-3">
          <h3 className="text-xl font-bold text-gray-900 dark:text-gray-100">Resource Library</h3>
          {canEdit && (
            <div className="flex flex-wrap gap-2">
              {selectionMode ? (
                <>
                  <button type="button" className={SECONDARY} onClick={() => setSelected(everySelected ? new Set() : new Set(shown.map((resource) => resource.id)))}>
                    {everySelected ? 'Deselect All' : 'Select All'}
                  </button>
                  <button
                    type="button"
                    className={`${BUTTON} bg-red-600 text-white hover:bg-red-700`}
                    disabled={selected.size === 0}
                    onClick={() => setPending({ kind: 'many', ids: [...selected] })}
                  >
                    Delete Selected ({selected.size})
                  </button>
                  <button type="button" className={SECONDARY} onClick={leaveSelection}>
                    Cancel
                  </button>
                </>
              ) : (
                <>
                  <button type="button" className={SECONDARY} onClick={() => void actions.sweep()} disabled={actions.sweeping}>
                    {actions.sweeping ? 'Sweeping...' : '🤖 AI Research Sweep'}
                  </button>
                  <button type="button" className={SECONDARY} onClick={() => setSelectionMode(true)}>
                    Select Multiple
                  </button>
                  <button type="button" className={PRIMARY} onClick={() => openDialog(null)}>
                    + Add Resource
                  </button>
                </>
              )}
            </div>
          )}
        </div>

        <div className="mt-4 flex flex-wrap gap-2" role="group" aria-label="Filter by category">
          {CATEGORY_FILTERS.map((category) => (
            <button
              key={category}
              type="button"
              aria-pressed={filter === category}
              onClick={() => setFilter(category)}
              className={`rounded-full px-3 py-1 text-xs font-medium ${filter === category ? 'bg-cyan-600 text-white' : 'bg-gray-100 text-gray-700 hover:bg-gray-200 dark:bg-gray-700 dark:text-gray-200 dark:hover:bg-gray-600'}`}
            >
              {category}
            </button>
          ))}
        </div>

        {isLoading ? (
          <p className="mt-6 text-center text-gray-500 dark:text-gray-400">Loading resources...</p>
        ) : shown.length === 0 ? (
          <div className="mt-6 rounded-xl border border-dashed border-gray-300 p-8 text-center dark:border-gray-600">
            <p className="font-medium text-gray-700 dark:text-gray-200">{emptyLibraryText(filter)}</p>
            {canEdit && <p className="mt-1 text-sm text-gray-500 dark:text-gray-400">Try adding one manually or get suggestions from the AI!</p>}
          </div>
        ) : (
          <ul className="mt-6 grid grid-cols-1 gap-4 md:grid-cols-2" data-testid="resource-list">
            {shown.slice(0, drawn).map((resource) => (
              <ResourceCard
                key={resource.id}
                resource={resource}
                adderName={names.get(resource.addedBy) ?? 'Unknown'}
                summary={actions.summaries[resource.id]}
                summaryLoading={actions.summarizingId === resource.id}
                upvoted={viewerId !== undefined && (resource.upvotes ?? []).includes(viewerId)}
                mayChange={mayChangeResource(resource, viewerId, canEdit)}
                selectionMode={selectionMode}
                selected={selected.has(resource.id)}
                onToggleSelect={toggleSelect}
                onUpvote={actions.upvote}
                onSummarize={onSummarize}
                onEdit={onEdit}
                onDelete={onDelete}
              />
            ))}
          </ul>
        )}
      </section>

      {viewerId !== undefined && (
        <AddResourceModal key={dialog.opening} isOpen={dialog.open} onClose={closeDialog} initial={dialog.initial} viewerId={viewerId} onSave={async (form, id) => {
          await actions.save(form, id);
          closeDialog();
        }} />
      )}
      <ConfirmModal
        isOpen={pending !== null}
        onClose={() => setPending(null)}
        onConfirm={() => void confirmDelete()}
        title="Delete"
        message={pending?.kind === 'many' ? bulkDeleteQuestion(pending.ids.length) : 'Are you sure you want to delete this resource?'}
        confirmText="Delete"
        confirmColor="red"
        isActionLoading={deleting}
      />
    </div>
  );
}
