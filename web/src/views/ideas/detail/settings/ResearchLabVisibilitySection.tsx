import { useState } from 'react';
import { reportError } from '../../../../core/errorReporting';
import { updateIdea } from '../../../../core/services/firestoreService';
import { useToast } from '../../../../core/toast/ToastContext';
import type { Idea } from '../../../../core/types/idea';
import { SaveButton } from './SaveButton';
import { VISIBILITY_KEYS, normalizedVisibility, visibilityChanged, visibilityLabel } from './settingsAccess';
import { useWorkingCopy } from './useWorkingCopy';

/** Which research lab tabs signed-in visitors outside the team may open. */
export function ResearchLabVisibilitySection({ idea, canEdit }: { idea: Idea; canEdit: boolean }) {
  const { addToast } = useToast();
  const stored = idea.researchLabVisibility;
  const [working, setWorking] = useWorkingCopy(idea.id, normalizedVisibility(stored));
  const [isSaving, setIsSaving] = useState(false);
  const changed = visibilityChanged(working, stored);

  const handleSaveVisibility = async () => {
    if (!canEdit || !changed || isSaving) return;
    setIsSaving(true);
    try {
      await updateIdea(idea.id, { researchLabVisibility: working });
      addToast('Visibility settings updated!', 'success');
    } catch (error) {
      reportError(error, { component: 'IdeaDetailPage', function: 'handleSaveVisibility', context: { ideaId: idea.id } });
      addToast('Failed to save visibility settings.', 'error');
    } finally {
      setIsSaving(false);
    }
  };

  return (
    <section aria-labelledby="settings-visibility">
      <h3 id="settings-visibility" className="text-lg font-semibold text-gray-900 dark:text-white">
        Research Lab Visibility
      </h3>
      <p className="mt-1 text-sm text-gray-600 dark:text-gray-400">
        Control which tabs of the Research Lab are visible to logged-in users who are not on the team.
      </p>
      <div className="mt-3 grid grid-cols-2 gap-2">
        {VISIBILITY_KEYS.map((key) => (
          <label key={key} className="flex items-center gap-2 text-sm text-gray-800 dark:text-gray-200">
            <input
              type="checkbox"
              checked={working[key]}
              disabled={!canEdit}
              onChange={() => setWorking((current) => ({ ...current, [key]: !current[key] }))}
            />
            {visibilityLabel(key)}
          </label>
        ))}
      </div>
      {canEdit && (
        <SaveButton label="Save Visibility Settings" isSaving={isSaving} disabled={!changed} onClick={() => void handleSaveVisibility()} />
      )}
    </section>
  );
}
