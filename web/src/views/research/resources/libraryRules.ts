/** The resource library's list, texts and messages, kept apart from the view so they can be tested as tables. */
import type { Resource } from '../../../core/types/discussion';
import { ResourceCategory_VALUES, type ResourceCategory } from '../../../core/vocabulary';

export type CategoryFilter = 'All' | ResourceCategory;

export const CATEGORY_FILTERS: readonly CategoryFilter[] = ['All', ...ResourceCategory_VALUES];

/**
 * The resources under the chosen chip, most upvoted first. The sort is stable, so equal counts
 * keep the delivered order (newest first).
 */
export function visibleResources(resources: readonly Resource[], filter: CategoryFilter): Resource[] {
  const shown = filter === 'All' ? [...resources] : resources.filter((resource) => resource.category === filter);
  return shown.sort((a, b) => (b.upvotes?.length ?? 0) - (a.upvotes?.length ?? 0));
}

export function emptyLibraryText(filter: CategoryFilter): string {
  return filter === 'All' ? 'Your resource library is empty.' : `No resources found in the "${filter}" category.`;
}

export const plural = (count: number) => (count === 1 ? 'resource' : 'resources');

export const bulkDeleteQuestion = (count: number) => `Are you sure you want to delete ${count} ${plural(count)}?`;

/** The toast after a bulk delete: null text means the "nothing deleted" failure. */
export function bulkDeleteOutcome(deleted: number, failed: number): { text: string; type: 'success' | 'error' } {
  if (deleted === 0) return { text: 'Failed to delete resources.', type: 'error' };
  const failures = failed > 0 ? ` ${failed} failed.` : '';
  return { text: `${deleted} ${plural(deleted)} deleted.${failures}`, type: 'success' };
}

/** Every shown resource is selected (and at least one is shown). */
export function allShownSelected(shown: readonly Resource[], selected: ReadonlySet<string>): boolean {
  return shown.length > 0 && shown.every((resource) => selected.has(resource.id));
}

/** The toast for a failed save, from the error's message, code or nothing. */
export function saveFailureText(error: unknown): string {
  let message = 'Unknown error';
  if (error instanceof Error && error.message !== '') message = error.message;
  else if (error !== null && typeof error === 'object' && typeof (error as { code?: unknown }).code === 'string') {
    message = (error as { code: string }).code;
  }
  if (message.includes('permission') || message.includes('Permission denied')) {
    return 'Permission denied. You may not have access to add resources to this idea.';
  }
  if (message.includes('offline')) return 'You are offline. Please check your internet connection.';
  return `Failed to save resource: ${message}`;
}

/** The host of a resource's address for its site icon; null when the address cannot be read. */
export function resourceHost(url: string): string | null {
  try {
    const host = new URL(url).hostname;
    return host === '' ? null : host;
  } catch {
    return null;
  }
}

/** Whether the viewer gets "Edit" and "Delete" on a card. */
export const mayChangeResource = (resource: Pick<Resource, 'addedBy'>, viewerId: string | undefined, canEdit: boolean) =>
  canEdit || (viewerId !== undefined && resource.addedBy === viewerId);
